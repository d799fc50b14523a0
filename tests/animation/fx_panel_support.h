#pragma once
// A window with a pane to show an effect's panel in, as the properties pane
// shows it, for the panel tests of the effect families.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "animation/effect_registry.h"
#include "animation/text_fx.h"
#include "platform/toolbox/toolbox.h"
#include "ui/buttons.h"
#include "ui/window.h"

class FxPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EffectRegistry::Get().Reset();
        toolbox::Reset();
        ASSERT_TRUE(window.Create(100, 100, 400, 300, 0, nullptr));
        ASSERT_TRUE(pane.Create(&window, 1, toolbox::Rect{0, 0, 300, 400}, L""));
    }
    void TearDown() override
    {
        pane.Destroy();
        window.Destroy();
        toolbox::Reset();
        EffectRegistry::Get().Reset();
    }
    // The panel with its origin at (10, 10).
    void Show(text_fx& fx) { fx.ShowControls(&window, &pane, toolbox::Rect{10, 10, 210, 310}); }
    // The ids of the effect's own controls, in creation order.
    static std::vector<std::uint32_t> Ids(const text_fx& fx)
    {
        std::vector<std::uint32_t> ids;
        for (const auto& c : fx.panel->param_controls)
            ids.push_back(c->GetCommandID());
        return ids;
    }

    Window window;
    GroupBox pane;
};
