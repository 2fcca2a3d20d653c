#include "desktop/CanberraSounds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace kelvaro {
namespace {

constexpr const char* kNames[] = {"Basso", "Blow", "Bottle", "Frog", "Funk",   "Glass",     "Hero",
                                  "Morse", "Ping", "Pop",    "Purr", "Sosumi", "Submarine", "Tink"};

TEST(CanberraSoundsTest, EveryNameHasASoundOfItsOwnInTheFreedesktopTheme) {
    std::set<std::string_view> sounds;
    for (const char* name : kNames) {
        const auto sound = CanberraSounds::themeSoundFor(name);
        ASSERT_TRUE(sound.has_value()) << name;
        EXPECT_TRUE(sounds.insert(*sound).second) << name << " shares its sound";
        EXPECT_TRUE(std::filesystem::exists("/usr/share/sounds/freedesktop/stereo/" +
                                            std::string(*sound) + ".oga"))
            << *sound;
    }
    EXPECT_FALSE(CanberraSounds::themeSoundFor("tink").has_value()) << "names are exact";
}

TEST(CanberraSoundsTest, AnUnknownNamePlaysNothingAndAMissingSoundServerIsNoError) {
    CanberraSounds sounds;
    EXPECT_FALSE(sounds.play("Klaxon"));
    // Whether a sound server runs here or not, playing returns at once and fails quietly.
    sounds.play("Tink");
    sounds.play("Pop");
    sounds.beep();
}

// libcanberra is loaded at the first sound: where it is missing, or is not the library it should
// be, the sounds are as silent as without a sound server.
TEST(CanberraSoundsTest, WithoutTheLibraryOrItsFunctionsNothingPlays) {
    for (const char* library : {"libkelvaro-no-such-library.so.0", "libc.so.6"}) {
        CanberraSounds sounds(library);
        EXPECT_FALSE(sounds.play("Tink")) << library;
        EXPECT_FALSE(sounds.play("Pop")) << library;
        sounds.beep();
    }
}

}  // namespace
}  // namespace kelvaro
