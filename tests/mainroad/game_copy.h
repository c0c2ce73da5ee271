// A game folder for the main road: the sample data copied (the generated
// pictures, sounds and music linked), with the blind-play overlay of
// tests/fixtures/mainroad/data laid over it. gamedata/ itself is never
// written. The folder is removed with the object.
#pragma once

#include <string>

namespace mainroad {

class GameCopy {
public:
    // With `overlay` the blind-play dungeon is laid over the copy.
    explicit GameCopy(bool overlay = true);
    ~GameCopy();
    GameCopy(const GameCopy&) = delete;
    GameCopy& operator=(const GameCopy&) = delete;

    const std::string& Root() const { return root_; }
    std::string Save(const std::string& name) const { return root_ + "/savedata/" + name; }
    // Whether the placeholders were generated (the game cannot run without).
    static bool AssetsPresent();

private:
    std::string root_;
};

// The bytes of a host file, "" when missing.
std::string ReadBytes(const std::string& path);

}  // namespace mainroad
