// The camp menu's texts: the main menu's rows and help lines.
#pragma once

constexpr int kCampMainRowMax = 8;

struct CampRowText {
    const char* text;
    const char* help1;
    const char* help2;
};

// Rows 0 … 7; row 7's text is the store's (CampStoreRowText).
extern const CampRowText kCampRows[kCampMainRowMax];
// "ストア：…" for the store entry code, or null.
const char* CampStoreRowText(int storeCode);
