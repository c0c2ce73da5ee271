/*
 * Points the kit's two global folders at fresh temporary ones for the object's lifetime. The
 * constructor saves the old settings before replacing them, so nested objects must end in reverse
 * order.
 */
#include "support/temp_game_folder.h"

#include "kit/folders.h"

#include <fstream>
#include <sstream>

TempGameFolder::TempGameFolder() : previousRoot_(kit::GameFolder()), previousWritable_(kit::WritableFolder()) {
    kit::SetGameFolder(root_.str());
    kit::SetWritableFolder(writable_.str());
}

TempGameFolder::~TempGameFolder() {
    // This body runs before the members are destroyed, so the kit has left the temporary folders
    // when they are deleted.
    kit::SetGameFolder(previousRoot_);
    kit::SetWritableFolder(previousWritable_);
}

std::string TempGameFolder::Write(const std::string& relative, const std::string& bytes) const {
    root_.Write(relative, bytes);
    return (root_.path() / relative).string();
}

std::string TempGameFolder::WriteWritable(const std::string& relative, const std::string& bytes) const {
    writable_.Write(relative, bytes);
    return (writable_.path() / relative).string();
}

std::string TempGameFolder::Read(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
