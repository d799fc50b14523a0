/*
 * Checks the control wrappers against the toolbox records behind them: a call goes in through a
 * wrapper such as PushButton or ColorButton, and many of the expectations then read the ControlRef
 * it holds. A test first opens a window, because Create and BindControl need one, and then drives
 * the control with setters or simulated clicks. Clicks come back through the window's OnCommand,
 * where RecordingWindow keeps the command numbers for comparison. Ownership runs through several
 * tests: a created control is disposed by its wrapper, an attached one is not, and a window that
 * is destroyed first empties the handles of its wrappers.
 */
#include "ui/buttons.h"
#include "ui/color_button.h"
#include "ui/control.h"
#include "ui/static_text.h"
#include "ui_fixture.h"

using namespace toolbox;

namespace {

class ControlTest : public UiTest { };

// The order is top, left, bottom, right, so this control is 16 high (26 - 10) and 50 wide (70 -
// 20).
constexpr Rect kBounds{10, 20, 26, 70};

TEST_F(ControlTest, CreateDestroyAndAttachFollowTheStateMachine)
{
    // The window's number becomes the second half of the ControlID of controls created in it,
    // which is why the lookups below use {6001, 2000}.
    RecordingWindow w(2000);
    OpenPlain(w);
    PushButton button;
    ASSERT_TRUE(button.Create(&w, 6001, kBounds, L"Go"));
    ControlRef first = *button.GetControlHandle();
    EXPECT_TRUE(button.IsOwned());

    // A second creation leaves the first control in place.
    EXPECT_FALSE(button.Create(&w, 6002, kBounds, L"Again"));
    EXPECT_EQ(*button.GetControlHandle(), first);
    EXPECT_EQ(first->text, L"Go");

    // Created controls carry {command, dialog number} and the small font, and
    // were drawn once.
    ControlRef found = nullptr;
    ASSERT_EQ(GetControlByID(*w.GetWindowRefPtr(), ControlID{6001, 2000}, &found), noErr);
    EXPECT_EQ(found, first);
    EXPECT_EQ(found->command, 6001u);
    EXPECT_EQ(found->reference, &button);
    EXPECT_TRUE(found->small_system_font);
    EXPECT_EQ(found->draw_count, 1);

    EXPECT_TRUE(button.Destroy());
    EXPECT_EQ(*button.GetControlHandle(), nullptr);
    EXPECT_NE(GetControlByID(*w.GetWindowRefPtr(), ControlID{6001, 2000}, &found), noErr);
    // Destroy has to bring the wrapper back to its empty state, or this Create would be refused
    // like the second one above. The ID is free again as well, so the same command can be reused.
    EXPECT_TRUE(button.Create(&w, 6001, kBounds, L"Go"));
}

TEST_F(ControlTest, AttachedControlsAreNeverDisposedByTheirWrapper)
{
    RecordingWindow w(7);
    OpenPlain(w);
    WindowRef ref = *w.GetWindowRefPtr();
    ControlRef nib_control = nullptr;
    ASSERT_EQ(CreateControl(ref, ControlKind::CheckBox, kBounds, L"Loop", &nib_control), noErr);
    // BindControl finds a control by code and window number together, so the 7 has to match the
    // number given to the window above.
    SetControlID(nib_control, ControlID{Code("loop"), 7});
    {
        // The inner scope makes the wrapper's destructor run before the final lookup. The control
        // must outlive both the explicit Destroy and that destructor.
        CheckBox box;
        EXPECT_FALSE(box.Attach(Code("loop"), &ref, 8)); // wrong number
        EXPECT_EQ(*box.GetControlHandle(), nullptr);
        ASSERT_TRUE(w.BindControl(Code("loop"), &box));
        EXPECT_EQ(*box.GetControlHandle(), nib_control);
        EXPECT_EQ(box.GetCommandID(), Code("loop"));
        EXPECT_EQ(box.GetIdNumber(), 7);
        EXPECT_FALSE(box.IsOwned());
        // On an attached control Destroy reports success but disposes nothing, and the wrapper
        // even keeps its handle.
        EXPECT_TRUE(box.Destroy());
        EXPECT_EQ(*box.GetControlHandle(), nib_control);
    }
    ControlRef still = nullptr;
    EXPECT_EQ(GetControlByID(ref, ControlID{Code("loop"), 7}, &still), noErr);
}

TEST_F(ControlTest, WrappersForgetControlsOfAWindowThatWentFirst)
{
    // Held by pointer so that the window can be destroyed while the label still exists. Two locals
    // would go in the reverse order of their declaration.
    auto w = std::make_unique<RecordingWindow>(1);
    OpenPlain(*w);
    StaticText label;
    ASSERT_TRUE(label.Create(w.get(), 6000, kBounds, L"Speed:"));
    w.reset();
    EXPECT_EQ(*label.GetControlHandle(), nullptr);
    // With the handle already emptied there is nothing left to dispose, and that counts as
    // success, not as an error.
    EXPECT_TRUE(label.Destroy());
}

TEST_F(ControlTest, GeometryKeepsTheOtherCoordinate)
{
    RecordingWindow w;
    OpenPlain(w);
    // Working through a Control pointer checks that creation, geometry and the final delete behave
    // for the derived type when only the base type is known.
    Control* control = new StaticText;
    ASSERT_TRUE(control->Create(&w, 1, kBounds, std::wstring(L"x")));
    Rect r;
    control->SetWidth(120);
    control->GetBounds(r);
    // Changing the width moves the right edge only: 20 + 120 = 140.
    EXPECT_EQ(r, (Rect{10, 20, 26, 140}));
    // Setting the top moves the whole control and keeps its height of 16, so the bottom becomes 30
    // + 16 = 46.
    control->SetTop(30);
    control->GetBounds(r);
    EXPECT_EQ(r, (Rect{30, 20, 46, 140}));
    control->SetLeft(5);
    control->SetHeight(40);
    control->GetBounds(r);
    // SetLeft keeps the width of 120, which puts the right edge at 5 + 120 = 125. SetHeight keeps
    // the top, so the bottom is 30 + 40 = 70.
    EXPECT_EQ(r, (Rect{30, 5, 70, 125}));
    int32_t x = 0, y = 0, width = 0, height = 0;
    control->GetPosition(x, y);
    control->GetSize(width, height);
    // Positions are given as x, y, the reverse of the top, left order in Rect.
    EXPECT_EQ((std::vector<int32_t>{x, y, width, height, control->GetLeft(), control->GetTop()}),
        (std::vector<int32_t>{5, 30, 120, 40, 5, 30}));
    delete control;
}

TEST_F(ControlTest, LayoutMetrics)
{
    // None of these is ever created, so the metrics must come from the wrapper type alone, without
    // a handle. Only the push button differs, at 17 instead of 16.
    Control base;
    PushButton push;
    CheckBox check;
    RadioButton radio;
    StaticText label;
    GroupBox group;
    ColorButton color;
    struct Case {
        Control* control;
        int32_t height;
    } cases[] = {{&base, 16}, {&push, 17}, {&check, 16}, {&radio, 16}, {&label, 16}, {&group, 16}, {&color, 16}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.control->GetDefaultHeight(), c.height);
        EXPECT_EQ(c.control->GetColumnGap(), 8);
        EXPECT_EQ(c.control->GetRowGap(), 8);
    }
}

TEST_F(ControlTest, EnableShowAndEmbed)
{
    RecordingWindow w;
    OpenPlain(w);
    GroupBox group;
    PushButton button;
    ASSERT_TRUE(group.Create(&w, 1, Rect{0, 0, 100, 100}, L"Box"));
    ASSERT_TRUE(button.Create(&w, 2, Rect{10, 10, 27, 60}, L"OK"));
    // Embedding makes the group the button's parent, on which the hide and move checks below
    // depend.
    ASSERT_TRUE(button.Embed(*group.GetControlHandle()));
    ControlRef b = *button.GetControlHandle();
    EXPECT_TRUE(button.Disable());
    EXPECT_FALSE(b->active);
    EXPECT_TRUE(button.Enable(true));
    EXPECT_TRUE(b->active);
    group.Hide();
    EXPECT_FALSE(IsControlVisible(b)); // it hides with its embedder
    group.Show(true);
    EXPECT_TRUE(IsControlVisible(b));
    group.MoveTo(50, 40);
    // The group goes from (0, 0) to x 50, y 40, so the button shifts by the same amounts: top 10 +
    // 40 = 50, left 10 + 50 = 60, bottom 27 + 40 = 67, right 60 + 50 = 110.
    EXPECT_EQ(b->bounds, (Rect{50, 60, 67, 110})); // and moves with it
    // A wrapper without a control answers these calls with false.
    Control empty;
    EXPECT_FALSE(empty.Embed(*group.GetControlHandle()));
    EXPECT_FALSE(empty.Enable(true));
}

TEST_F(ControlTest, ControlsOfAPaneAreEmbeddedInIt)
{
    WindowRef host = nullptr;
    ASSERT_EQ(CreateWindowFromLayout(R"(<ui version="4.0"><widget class="QWidget" name="HOST">
      <property name="geometry"><rect><x>0</x><y>0</y><width>300</width><height>200</height></rect></property>
      <widget class="QWidget" name="pane">
        <property name="geometry"><rect><x>10</x><y>20</y><width>200</width><height>100</height></rect></property>
        <property name="number" stdset="0"><number>5</number></property>
      </widget></widget></ui>)",
                  &host),
        noErr);
    RecordingWindow pane(3000);
    // The 5 is the number property that the layout above gives to the pane widget.
    ASSERT_TRUE(pane.AttachToControl(GetNibRef(), 5, host, 3000));
    EXPECT_EQ(GetPaneObject(pane.GetPaneControl()), &pane);
    CheckBox box;
    ASSERT_TRUE(box.Create(&pane, 6000, Rect{30, 20, 46, 120}, L"Loop"));
    // The two parents differ: the control sits inside the pane, while the window that owns it is
    // the host.
    EXPECT_EQ((*box.GetControlHandle())->embedder, pane.GetPaneControl());
    EXPECT_EQ((*box.GetControlHandle())->owner, host);

    // A hit on the pane's control reaches the pane object.
    ClickControl(*box.GetControlHandle());
    EXPECT_EQ(pane.commands, (std::vector<uint32_t>{6000}));
    EXPECT_TRUE(pane.Destroy());
    EXPECT_TRUE(IsValidWindow(host)); // the host belongs to its owner
}

TEST_F(ControlTest, CheckBoxTogglesItselfRadioButtonDoesNot)
{
    // The window sees a check box already toggled and a radio button not.
    struct Probe : RecordingWindow {
        // The controls are members so that OnCommand can read their state at the moment the
        // command arrives. Being members of the derived type, they are also destroyed before the
        // window base.
        CheckBox check;
        RadioButton radio;
        std::vector<bool> seen;
        bool OnCommand(uint32_t command, Event* e) override
        {
            // Command 1 is the check box, and everything else here is the radio button. The state
            // is taken before the base class records the command.
            seen.push_back(command == 1 ? check.IsChecked() : radio.IsChecked());
            return RecordingWindow::OnCommand(command, e);
        }
    } w;
    OpenPlain(w);
    ASSERT_TRUE(w.check.Create(&w, 1, kBounds, L"Check"));
    ASSERT_TRUE(w.radio.Create(&w, 2, Rect{30, 20, 46, 70}, L"Radio"));
    EXPECT_FALSE(w.check.IsChecked());
    EXPECT_FALSE(w.radio.IsChecked());
    ClickControl(*w.check.GetControlHandle());
    ClickControl(*w.radio.GetControlHandle());
    EXPECT_EQ(w.seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(w.commands, (std::vector<uint32_t>{1, 2}));
    w.radio.SetChecked(true, true);
    EXPECT_TRUE(w.radio.IsChecked());
    // The earlier click left the box checked, so a toggle clears it.
    w.check.Toggle();
    EXPECT_FALSE(w.check.IsChecked());

    // Disabled controls take no clicks.
    w.check.Disable();
    ClickControl(*w.check.GetControlHandle());
    EXPECT_FALSE(w.check.IsChecked());
    // Still the two commands of the first clicks: neither SetChecked, Toggle nor the click on the
    // disabled box added one.
    EXPECT_EQ(w.commands.size(), 2u);
}

TEST_F(ControlTest, LocalizedTitles)
{
    // The source returns false for an unknown key and leaves the output untouched, so each control
    // type has to choose its own fallback.
    ui::SetLocalizedSource([](int32_t n, std::wstring* out) {
        if (n != 11100)
            return false;
        *out = L"OK";
        return true;
    });
    RecordingWindow w;
    OpenPlain(w);
    PushButton ok, missing;
    StaticText label, empty;
    ASSERT_TRUE(ok.Create(&w, 1, kBounds, int32_t(11100)));
    ASSERT_TRUE(missing.Create(&w, 2, kBounds, int32_t(12345)));
    ASSERT_TRUE(label.Create(&w, 3, kBounds, int32_t(11100)));
    ASSERT_TRUE(empty.Create(&w, 4, kBounds, int32_t(12345)));
    EXPECT_EQ((*ok.GetControlHandle())->text, L"OK");
    EXPECT_EQ((*missing.GetControlHandle())->text, L"12345"); // a button shows the key
    EXPECT_EQ((*label.GetControlHandle())->text, L"OK");
    EXPECT_EQ((*empty.GetControlHandle())->text, L""); // a label shows nothing
    // A label can be created without a window or a title.
    EXPECT_TRUE(StaticText().Create());
    EXPECT_TRUE(label.SetText(L"Speed:", true));
    EXPECT_TRUE(label.Clear(false));
    EXPECT_EQ((*label.GetControlHandle())->text, L"");
}

TEST_F(ControlTest, PushButtonIcon)
{
    RecordingWindow w;
    OpenPlain(w);
    PushButton button;
    ASSERT_TRUE(button.Create(&w, 1, kBounds, L"Play"));
    EXPECT_FALSE(button.SetIcon(128, Code("play"))); // nothing resolves icons yet
    EXPECT_EQ((*button.GetControlHandle())->content.kind, ContentKind::TextOnly);
    // The file name is written for whatever number is asked, but only 128 is reported as found.
    SetIconResolver([](int32_t n, std::string* file) {
        *file = "icons/" + std::to_string(n) + ".png";
        return n == 128;
    });
    ASSERT_TRUE(button.SetIcon(128, Code("play")));
    const ButtonContent& content = (*button.GetControlHandle())->content;
    ASSERT_EQ(content.kind, ContentKind::Icon);
    EXPECT_EQ(content.icon->file, "icons/128.png");
}

TEST_F(ControlTest, ColorConversions)
{
    // Colours are packed with red in the low byte and blue in the third. An 8-bit part is widened
    // by multiplying by 257, so 0x80 gives 128 * 257 = 32896 and 0xFF gives exactly 65535.
    struct Case {
        uint32_t color;
        RGBColor rgb;
    } cases[] = {
        {0x000000FF, {65535, 0, 0}},
        {0x00808080, {32896, 32896, 32896}},
        {0x00FF0000, {0, 0, 65535}},
        {0x0000FF00, {0, 65535, 0}},
        {0x00000000, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorButton::ToRGB(c.color), c.rgb) << std::hex << c.color;
        EXPECT_EQ(ColorButton::FromRGB(c.rgb), c.color) << std::hex << c.color;
    }
    // Back from 16 bits by integer division.
    EXPECT_EQ(ColorButton::FromRGB(RGBColor{65535, 32896, 0}), 0x000080FFu);
    // The divisor is 257 and the remainder is dropped: 256 gives 0, 513 gives 1 and 65534 gives
    // 254 (0xFE).
    EXPECT_EQ(ColorButton::FromRGB(RGBColor{256, 513, 65534}), 0x00FE0100u);
    // The high byte is ignored.
    EXPECT_EQ(ColorButton::ToRGB(0xFFFFFFFF), (RGBColor{65535, 65535, 65535}));
}

TEST_F(ControlTest, ColorButtonRunsThePickerBeforeTheWindowHearsOfIt)
{
    struct Panel : RecordingWindow {
        ColorButton button;
        std::vector<uint32_t> colors_seen;
        bool OnCommand(uint32_t command, Event* e) override
        {
            // Reading the colour here shows what the window finds when it hears of the click,
            // which must already be the picked colour.
            colors_seen.push_back(button.GetColor());
            return RecordingWindow::OnCommand(command, e);
        }
    } w;
    OpenPlain(w, kWindowFlagShow);
    ASSERT_TRUE(w.button.Create(&w, 6004, Rect{0, 0, 16, 40}, L""));
    w.button.SetColor(0x000000FF, true);
    ControlRef c = *w.button.GetControlHandle();
    ASSERT_EQ(c->content.kind, ContentKind::Picture);
    EXPECT_EQ(c->content.picture->fill, (RGBColor{65535, 0, 0}));
    EXPECT_EQ(c->content.picture->width, 40);
    EXPECT_EQ(c->content.picture->height, 16);

    // The answer is queued before the click because the picker runs inside it. Red 65535 becomes
    // 0xFF and green 32896 becomes 0x80, hence 0x000080FF below.
    HeadlessChooser().Answer(RGBColor{65535, 32896, 0});
    ClickControl(c);
    ASSERT_EQ(HeadlessChooser().asked.size(), 1u);
    EXPECT_EQ(HeadlessChooser().asked[0].first, L"Choose a color");
    // The picker starts from the button's current colour.
    EXPECT_EQ(HeadlessChooser().asked[0].second, (RGBColor{65535, 0, 0}));
    EXPECT_EQ(w.colors_seen, (std::vector<uint32_t>{0x000080FF}));

    // Cancelled: the colour stays, the window still hears of the click.
    HeadlessChooser().Answer(std::nullopt);
    ClickControl(c);
    EXPECT_EQ(w.colors_seen, (std::vector<uint32_t>{0x000080FF, 0x000080FF}));
}

TEST_F(ControlTest, ColorButtonOfAHiddenWindowIsNotDrawn)
{
    RecordingWindow w;
    OpenPlain(w); // never shown
    ColorButton button;
    ASSERT_TRUE(button.Create(&w, 1, kBounds, L""));
    ControlRef c = *button.GetControlHandle();
    // Taken as a baseline, since creating the control may already have counted a draw.
    int draws = c->draw_count;
    button.SetColor(0x00123456, true);
    EXPECT_EQ(c->draw_count, draws);
    // The picture is replaced even though nothing is drawn, so the right colour is there once the
    // window is shown.
    EXPECT_EQ(c->content.picture->fill, ColorButton::ToRGB(0x00123456));
    w.Show(true);
    button.SetColor(0x00654321, true);
    // Showing the window and setting the second colour add one draw between them.
    EXPECT_EQ(c->draw_count, draws + 1);
}

} // namespace
