/*
 * Duplicates the global MessageWindow on the heap and later assigns it back; a failed copy makes
 * the restore do nothing.
 */
#include "town/message_copy.h"

#include <new>

namespace testing_hooks {
bool FailMessageCopyAllocation = false;
}

std::unique_ptr<MsgContainer> CloneMessageWindow() {
    if (testing_hooks::FailMessageCopyAllocation) return nullptr;
    return std::unique_ptr<MsgContainer>(new (std::nothrow) MsgContainer(MessageWindow));
}

void RestoreMessageWindow(const MsgContainer* copy) {
    if (copy) MessageWindow = *copy;
}
