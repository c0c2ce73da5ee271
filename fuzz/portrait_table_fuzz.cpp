// Fuzzes the portrait table: the input is "data/sc.ddb", read by the event
// system as it starts. Every row read is then used the way the events use
// it: found again by its name and a composed portrait made from it (the
// eyes and mouth pasted into its face rectangle, and for an "a" body the
// face shading blended around it), on small 16 x 16 pictures. Nothing may
// crash or trip a sanitizer; a row's name stays terminated within its size.
#include "event/event_files.h"
#include "event/event_system.h"
#include "kit/graph.h"
#include "script/macro_table.h"
#include "support/headless_kit.h"
#include "support/memory_files.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {
std::unique_ptr<EventSystem> Events;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::StartHeadlessKitOnce();
    Events = std::make_unique<EventSystem>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::ServeInput(data, size);
    Macros = MacroTable{};
    Events->LoadPortraitTable();
    for (const PortraitRow& row : Events->portraits) {
        if (std::memchr(row.name, 0, sizeof row.name) == nullptr) std::abort();
        if (row.name[0] == '\0') continue;
        if (Events->FindPortraitRow(row.name) < 0) std::abort();
        for (const char* face : {"a0f1m1", "b2f0m3"}) {
            const std::string name = std::string("c/") + row.name + "/" + face;
            const int graph = ComposePortraitPicture(*Events, name.c_str());
            if (graph != -1) DeleteGraphHandle(graph);
        }
    }
    fuzzing::EndInput();
    return 0;
}
