// MSG, TALKER, TKSND, SELECT, the message window's motion, CHANGE_MSGTIME,
// TALKER_DEFINE and MYTKSND_DEFINE.
#include "core/game_state.h"
#include "event/command_args.h"
#include "event/event_system.h"
#include "event/message_window.h"
#include "event/motion_patterns.h"
#include "event/stage_commands.h"
#include "kit/frame.h"
#include "script/eval.h"
#include "script/macro_table.h"
#include "script/script_reader.h"
#include "script/script_tokens.h"
#include "script/text_tests.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

// A choice needs only to contain one of these to become the cancel choice. They are given as
// Shift-JIS bytes, so the comparison does not depend on the encoding of the source file.
const char* const kCancelWords[kCancelWordCount] = {
    "\x83\x4C\x83\x83\x83\x93\x83\x5A\x83\x8B",  // キャンセル
    "\x96\xDF\x82\xE9",                          // 戻る
    "\x82\xE0\x82\xC7\x82\xE9",                  // もどる
    "\x82\xA2\x82\xA2\x82\xA6",                  // いいえ
    "\x8F\x6F\x82\xE9",                          // 出る
};

namespace {

constexpr int kMaxBlipSet = 17;
constexpr int kShownChoices = 5;
// Emotions of MSG in their order; the face code is the place + 1.
constexpr const char* kEmotions[] = {"PLEASURE", "JOY", "SCARY", "FADEIN", "CRY"};


// The next line of the reader with its macros put in (no quoting).
void ReadTextLine(ScriptReader& reader, char (&line)[kMessageLineSize]) {
    // Emptied first, so a read that delivers nothing leaves an empty line and not stack contents
    // for the macro step.
    line[0] = '\0';
    reader.ReadLine(line, sizeof line);
    Macros.Substitute(line, sizeof line, false);
}

int FaceOfEmotion(const char* word) {
    for (int i = 0; i < static_cast<int>(std::size(kEmotions)); ++i) {
        // The emotion is tested for beginning with the word, so a shortened JO also gives 2. No
        // match gives face 0.
        if (StartsWithKeyword(kEmotions[i], word)) return i + 1;
    }
    return 0;
}

// The first row whose name begins `name` (case kept), or -1.
int TalkerPrefixRow(const EventSystem& events, const char* name) {
    for (int k = 0; k < kTalkerCount; ++k) {
        // Unused rows are skipped because an empty name would begin every text. The order of
        // definition decides: with Ann before Anna, the text Anna finds the row of Ann.
        if (events.talkers[k].name[0] != '\0' && StartsWithExact(name, events.talkers[k].name)) return k;
    }
    return -1;
}

bool HasCancelWord(const char* text) {
    return std::any_of(std::begin(kCancelWords), std::end(kCancelWords),
                       [&](const char* word) { return ContainsExact(text, word); });
}

}  // namespace

int16_t CmdMsg(EventSystem&, ScriptReader& reader) {
    if (reader.AtEnd()) return 0;
    const int face = FaceOfEmotion(Token(1));
    const int autoClose = EvalInt(Token(2));
    const double speed = EvalDouble(Token(3));
    const bool flushNext = std::toupper(static_cast<unsigned char>(Token(4)[0])) == 'N';
    char line1[kMessageLineSize];
    char line2[kMessageLineSize];
    ReadTextLine(reader, line1);
    ReadTextLine(reader, line2);
    MsgContainer& window = MessageWindow;
    // The N of a MSG acts on the message after it. The flag stored by the previous command is
    // taken over here, before this command's own is stored at the end.
    window.flushRequest = window.flushNext;
    // While a message is still typed the two lines are read and not shown.
    if (window.messageTimer < kMessageTyped) window.SetMessage(line1, line2, kMessageTyped, face, true);
    // These settings are applied even when the window was busy and the two lines were dropped.
    window.autoClose = autoClose <= 0 ? -1 : autoClose;
    if (speed <= 0.0) {
        window.typingCost = 1024;
    } else if (speed < 100.0) {
        // Cost is the inverse of speed, in 1024ths: speed 2 gives 512, speed 4 gives 256. A speed
        // of 0 or less counts as 1, and from 100 on typing costs nothing.
        window.typingCost = static_cast<int>(1024.0 / speed);
    } else {
        window.typingCost = 0;
    }
    window.flushNext = flushNext ? 1 : 0;
    return 1;
}

int16_t CmdTalker(EventSystem& events, ScriptReader&) {
    if (Empty(1)) {
        MessageWindow.ClearSpeakers();
        return 0;
    }
    uint32_t colour = StandardColours.White;
    int blipSet = 0;
    // A defined talker wins over colours given in the command, which are read only for an unknown
    // name. With neither, the speaker is white with blip set 0. The window gets the name as
    // written, not the row's.
    const int row = TalkerPrefixRow(events, Token(1));
    if (row >= 0) {
        const TalkerDef& t = events.talkers[row];
        colour = PackColor(t.red, t.green, t.blue);
        blipSet = t.blipSet;
    } else if (!Empty(2)) {
        colour = PackColor(LeadingInt(Token(2)), LeadingInt(Token(3)), LeadingInt(Token(4)));
        blipSet = std::clamp(LeadingInt(Token(5)), -1, kMaxBlipSet);
    }
    MessageWindow.SetSpeaker(blipSet, Token(1), static_cast<int>(colour));
    return 0;
}

int16_t CmdTalkerSound(EventSystem& events, ScriptReader&) {
    // Clearing comes first, so a blip set named in the same command still takes effect afterwards.
    if (StartsWithKeyword(Token(2), "H")) MessageWindow.ClearSpeakers();
    int v;
    const char first = Token(1)[0];
    if (first >= '0' && first <= ':') {
        v = LeadingInt(Token(1));
    } else {
        if (Empty(1)) return 0;
        // Unlike TALKER, the name must match a row in full. An unknown one leaves the current
        // sound as it was.
        const auto* row = std::find_if(std::begin(events.talkers), std::end(events.talkers),
                                       [](const TalkerDef& t) { return TextEqualsExact(t.name, Token(1)); });
        if (row == std::end(events.talkers)) return 0;
        v = row->blipSet;
    }
    // A number out of range is ignored here, while TALKER clamps it: 20 changes nothing, but would
    // become 17 there.
    if (v >= -1 && v <= kMaxBlipSet) {
        MessageWindow.blipSet = static_cast<int8_t>(v);
        MessageWindow.blipKind = 0;
    }
    return 0;
}

int16_t CmdSelect(EventSystem& events, ScriptReader& reader) {
    if (reader.AtEnd()) return 0;
    // The old choices are wiped before reading, so no text or cancel choice of an earlier SELECT
    // survives a shorter list.
    events.cancelChoice = -1;
    events.choiceCursor = 0;
    for (int k = 0; k < kChoiceCount; ++k) events.choiceTexts[k][0] = events.choiceLabels[k][0] = '\0';
    // A count of 0 or less reads nothing and opens nothing.
    const int count = std::max(LeadingInt(Token(1)), 0);
    // The count had to be taken before this loop, because TokenizeLine overwrites ScriptTokens
    // with each choice line. Lines beyond the table are still consumed, so the reader ends up
    // behind the whole list.
    for (int k = 0; k < count && !reader.AtEnd(); ++k) {
        char line[kMessageLineSize];
        ReadTextLine(reader, line);
        if (k >= kChoiceCount) continue;  // read and dropped
        TokenizeLine(line, reader.Separators);
        CopyTextBounded(events.choiceTexts[k], ScriptTokens[0], kChoiceTextSize);
        CopyTextBounded(events.choiceLabels[k], ScriptTokens[1], kChoiceTextSize);
        // If several choices hold a cancel word, the last one is kept.
        if (HasCancelWord(events.choiceTexts[k])) events.cancelChoice = static_cast<int8_t>(k);
    }
    // At most five choices are opened, even if more were stored. A count of 0 leaves choiceState
    // untouched.
    events.choiceCount = static_cast<int16_t>(std::min(count, kShownChoices));
    if (events.choiceCount != 0) events.choiceState = 0;
    return 1;
}

int16_t CmdMsgMove(EventSystem&, ScriptReader&) {
    // The ninth character of the command word itself picks the pattern. The length is tested
    // first, since in a shorter word that place lies beyond the terminator.
    const char variant = std::strlen(Token(0)) > 8 ? Token(0)[8] : '\0';
    if (variant == 'A') {
        SetEvPictureMovePatternA(MessageWindow, 1);
    } else {
        SetEvPictureMovePattern(MessageWindow, 1, variant == '2');
    }
    return 0;
}

int16_t CmdMsgFine(EventSystem&, ScriptReader&) {
    MessageWindow.JumpToTarget();
    return 0;
}

int16_t CmdChangeMsgTime(EventSystem&, ScriptReader&) {
    const int n = LeadingInt(Token(1));
    // Values from kMessageTyped up are ignored, so a script can cut typing short but cannot put
    // the window into the state in which MSG drops its lines.
    if (n < kMessageTyped) MessageWindow.messageTimer = n;
    return 0;
}

int16_t CmdTalkerDefine(EventSystem& events, ScriptReader&) {
    if (Empty(1)) return 0;
    TalkerDef* row = nullptr;
    for (TalkerDef& t : events.talkers) {
        // Rows fill from the front, so the first free one ends the search. A row whose name begins
        // the new name is reused and renamed: defining Anna after Ann replaces Ann. With no row
        // left the command does nothing.
        if (t.name[0] == '\0' || StartsWithExact(Token(1), t.name)) {
            row = &t;
            break;
        }
    }
    if (row == nullptr) return 0;
    CopyTextBounded(row->name, Token(1), kTalkerNameSize);
    row->red = static_cast<uint8_t>(std::clamp(LeadingInt(Token(2)), 0, 255));
    row->green = static_cast<uint8_t>(std::clamp(LeadingInt(Token(3)), 0, 255));
    row->blue = static_cast<uint8_t>(std::clamp(LeadingInt(Token(4)), 0, 255));
    // Without a fifth argument a reused row keeps its blip set. A given one is held to 0 or more,
    // so -1 cannot be defined here.
    if (!Empty(5)) row->blipSet = static_cast<int8_t>(std::clamp(LeadingInt(Token(5)), 0, kMaxBlipSet));
    return 0;
}

int16_t CmdMyTalkerSoundDefine(EventSystem& events, ScriptReader&) {
    events.closeBlipSet = static_cast<int8_t>(LeadingInt(Token(1)));
    return 0;
}
