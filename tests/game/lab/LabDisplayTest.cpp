/*
 * Checks that a text label is painted into the texture shown on its own quad, and painted again
 * only when the words or the language change. One test counts bright pixels and watches the
 * texture's version, the other compares whole pictures across language switches. Changes reach the
 * texture on the next frame, so each one is followed by a step before reading.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/lab/LabDisplay.h"
#include "engine/ui/Strings.h"
#include "tests/engine/ui/ScratchStrings.h"
#include "tests/game/lab/LabTestSupport.h"

using namespace engine;

TEST(LabDisplay, PaintsItsLabelIntoTheScreensTextureAndRepaintsOnChange) {
    labtest::LabWorld tw;
    ASSERT_TRUE(tw.build(R"({"name": "Screen", "components": [{"type": "MeshRenderer", "primitive": "Quad"},
        {"type": "Text", "text": "", "fontSize": 40, "alignment": "MiddleCenter", "color": [1, 1, 1, 1]},
        {"type": "LabDisplay", "resolution": [128, 48], "background": [0, 0, 0, 1]}]})"));
    tw.step(0.02f);
    auto* screen = tw.get<LabDisplay>("Screen");
    ASSERT_TRUE(screen->texture());
    EXPECT_EQ(screen->texture()->width(), 128);
    EXPECT_EQ(tw.get<MeshRenderer>("Screen")->material().texture, screen->texture()) << "the quad shows the painted texture";
    // Counts pixels by red alone, which works because the text is white on black. The loop bounds
    // repeat the scene's resolution and must change with it.
    auto lit = [&] {
        int n = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 128; ++x) n += screen->texture()->getPixel(x, y).r > 0.5f;
        return n;
    };
    EXPECT_EQ(lit(), 0) << "an empty label leaves the background";
    // A repaint of the same words would leave the same pixels, so only the version can show that
    // one was skipped.
    std::uint64_t version = screen->texture()->version;
    tw.get<Text>("Screen")->setText("4071");
    tw.step(0.02f);
    EXPECT_GT(lit(), 40) << "the digits are painted";
    EXPECT_GT(screen->texture()->version, version);
    version = screen->texture()->version;
    tw.step(0.02f);
    EXPECT_EQ(screen->texture()->version, version) << "an unchanged label is not painted again";
}

TEST(LabDisplay, PaintsTheWordsInThePlayersLanguage) {
    stringstest::ScratchStrings tables;
    // The label holds the English words and not the key, so its translation depends on "DOOR"
    // matching this table's value.
    tables.write("en.json", R"({"lab.door": "DOOR"})");
    tables.write("zh.json", R"({"lab.door": "门"})");
    strings::setLanguage("en");
    labtest::LabWorld tw;
    ASSERT_TRUE(tw.build(R"({"name": "Screen", "components": [{"type": "MeshRenderer", "primitive": "Quad"},
        {"type": "Text", "text": "DOOR", "fontSize": 40, "alignment": "MiddleCenter", "color": [1, 1, 1, 1]},
        {"type": "LabDisplay", "resolution": [128, 48], "background": [0, 0, 0, 1]}]})"));
    tw.step(0.02f);
    auto* screen = tw.get<LabDisplay>("Screen");
    ASSERT_TRUE(screen->texture());
    // Returns a copy, so the English picture survives later repaints of the texture.
    auto picture = [&] { return screen->texture()->pixels(); };
    auto english = picture();
    strings::setLanguage("zh");
    tw.step(0.02f);
    EXPECT_NE(picture(), english) << "the screen is painted again in Chinese";
    strings::setLanguage("en");
    tw.step(0.02f);
    EXPECT_EQ(picture(), english);
}
