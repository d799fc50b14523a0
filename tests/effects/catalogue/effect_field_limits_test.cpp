// Every typed field of every effect's property panel, at the ends of what
// it takes and just past them: a value it takes is read back and builds a
// movie (a time so long that the movie passes its frames fails that build
// with a message); a value past the ends is refused, and the effect keeps
// the value it had.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../animation/fx_file_support.h"
#include "../../animation/fx_panel_support.h"
#include "animation/fx_field_check.h"
#include "animation/fx_panel.h"
#include "animation/fx_params.h"
#include "animation/movie_builder.h"
#include "animation/text_data.h"
#include "animation/text_fx.h"
#include "animation/text_item.h"
#include "core/text_encoding.h"
#include "effects/catalogue/effect_families.h"
#include "platform/toolbox/input.h"
#include "ui/edit_text.h"

namespace {

// A number as a user types it: no exponent, no trailing zeros.
std::wstring Typed(double value)
{
    std::array<char, 400> digits{};
    const auto [end, error]
        = std::to_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
    return error == std::errc() ? std::wstring(digits.data(), end) : std::wstring(L"?");
}

bool IsTime(FxParamKind kind) { return kind == FxParamKind::kMs || kind == FxParamKind::kMsNoUnit; }

// One typed field: its control, how its stored value is read and set, its
// label, and the ends of what it takes in the unit stored (ms for a time).
struct Field {
    EditText* edit;
    std::function<double()> stored;
    std::function<void(double)> store;
    std::wstring label;
    bool time;
    double low, high;
    bool decimal = false; // a time or a factor, typed with decimals
};

class EffectFieldLimits : public FxPanelTest {
protected:
    using Fail = std::function<void(const std::string&)>;

    void SetUp() override
    {
        FxPanelTest::SetUp();
        UseEffectFamilies(EffectRegistry::Get());
        EffectRegistry::Get().RegisterAll();
    }

    text_fx* Named(const wchar_t* name)
    {
        for (text_fx* effect : EffectRegistry::Get().Entries())
            if (effect->name == name)
                return effect;
        return nullptr;
    }

    // The typed fields of the effect's own panel rows and of its delay.
    static std::vector<Field> Fields(text_fx& fx)
    {
        std::vector<Field> fields;
        if (!fx.panel)
            return fields;
        if (fx.with_delay_row && *fx.panel->delay_field.GetControlHandle())
            fields.push_back({&fx.panel->delay_field, [&fx] { return double(fx.apply_delay); },
                [&fx](double v) { fx.apply_delay = std::uint32_t(v); }, L"Delay", true, 0, 2000000, true});
        const FxParamTable* table = fx.Params();
        if (!table)
            return fields;
        for (const auto& [row, control] : FxValueControls(fx, *table)) {
            if (row->kind != FxParamKind::kInt && row->kind != FxParamKind::kDouble && !IsTime(row->kind))
                continue;
            const FxParamRow* r = row;
            std::wstring label = row->label ? row->label : L"";
            while (!label.empty() && (label.back() == L':' || label.back() == L' '))
                label.pop_back();
            const bool time = IsTime(row->kind);
            double low = std::max(row->min_value, row->typed_min);
            double high = std::min(row->max_value, row->typed_max);
            if (time) {
                low = std::max(low, 0.0);
                high = std::min(high, 2000000.0);
            }
            fields.push_back({static_cast<EditText*>(control), [&fx, r] { return FxGetParam(fx, *r); },
                [&fx, r](double v) { FxSetParam(fx, *r, v); }, label, time, low, high, row->kind != FxParamKind::kInt});
        }
        return fields;
    }

    // Builds a movie of one text with a copy of the entry effect at the
    // frame rate; false with the reason.
    bool Build(const text_fx& entry, float fps, std::wstring& error)
    {
        text_data doc;
        doc.SetFps(fps);
        auto* item = new text_item();
        item->SetText(L"Ab c\rd");
        item->SetDuration(500);
        item->SetFx(entry.Clone());
        doc.InsertItem(item, 0);
        SwfBuildResult result;
        const bool built = BuildSwfMovie(doc, Path(Utf8ToWide(scratch.File("Grenzwert ü.swf"))), -1, false, &result);
        error = result.error;
        return built;
    }

    // One field of `owner` (the entry itself or its exit) shown in the
    // entry's panel: its ends taken and built, just past them refused.
    void TryRange(Field& f, text_fx& entry, text_fx& owner, const Fail& fail)
    {
        const toolbox::ControlRef handle = *f.edit->GetControlHandle();
        const double unit = f.time ? 1000.0 : 1.0;
        const double kept = f.stored();
        for (const double end : {f.low, f.high}) {
            f.edit->SetText(Typed(end / unit), false);
            if (FxFindRefusal(entry, handle, nullptr))
                fail("refuses " + WideToUtf8Lossy(f.edit->GetText()));
            entry.ControlsToParams();
            if (f.stored() != end)
                fail("reads " + WideToUtf8Lossy(f.edit->GetText()) + " as " + std::to_string(f.stored()));
            std::wstring error;
            // The longest time at the slowest frame rate: what a movie
            // holds most of.
            if (!Build(entry, f.time ? 1.0f : 12.0f, error) && (!f.time || error.empty()))
                fail("a movie at " + WideToUtf8Lossy(f.edit->GetText()) + " fails: " + WideToUtf8Lossy(error));
        }
        // The owner shows its values again (the entry's own would make
        // its exit's rows anew).
        f.store(kept);
        owner.ParamsToControls();
        // Just past each end: refused, saying both ends in the field's
        // unit, and the value stays.
        const double step = f.time ? 10.0 : 1.0;
        for (const double past : {f.low - step, f.high + step}) {
            f.edit->SetText(Typed(past / unit), false);
            FxRefusal refusal;
            if (!FxFindRefusal(entry, handle, &refusal)) {
                fail("takes " + WideToUtf8Lossy(f.edit->GetText()));
                continue;
            }
            if (refusal.field != handle || refusal.label != f.label || refusal.seconds != f.time
                || refusal.minimum != Typed(f.low / unit) || refusal.maximum != Typed(f.high / unit))
                fail("refuses " + WideToUtf8Lossy(f.edit->GetText()) + " saying " + WideToUtf8Lossy(refusal.label) + " "
                    + WideToUtf8Lossy(refusal.minimum) + " to " + WideToUtf8Lossy(refusal.maximum));
            entry.ControlsToParams();
            if (f.stored() != kept)
                fail("stores the refused " + WideToUtf8Lossy(f.edit->GetText()));
            // The field shows the stored value again.
            FxShowStoredValue(entry, handle);
            if (FxFindRefusal(entry, nullptr, nullptr))
                fail("still refuses after the stored value came back");
        }
    }

    // Every typed field of every effect shown in its entry's panel: each
    // entry effect's own, then each exit's after Fade In. `check` gets the
    // field, the entry whose panel shows it, the effect that owns it and a
    // reporter that counts a failure and tells the first ones. Returns the
    // failures.
    int ForEveryField(const std::function<void(Field&, text_fx& entry, text_fx& owner, const Fail&)>& check)
    {
        int failures = 0;
        auto try_fields = [&](const std::string& name, text_fx& entry, text_fx& owner) {
            Show(entry);
            for (Field& f : Fields(owner)) {
                const std::string what = name + " \"" + WideToUtf8Lossy(f.label) + "\"";
                check(f, entry, owner, [&](const std::string& why) {
                    if (++failures <= 20)
                        ADD_FAILURE() << what << ": " << why;
                });
            }
            entry.RemoveControls();
        };
        EffectRegistry& registry = EffectRegistry::Get();
        for (text_fx* member : registry.Entries()) {
            std::unique_ptr<text_fx> entry(member->Clone());
            try_fields(WideToUtf8Lossy(member->name), *entry, *entry);
        }
        text_fx* fade = Named(L"Fade In");
        if (!fade) {
            ADD_FAILURE() << "no Fade In";
            return failures + 1;
        }
        for (text_fx* member : registry.Exits()) {
            std::unique_ptr<text_fx> entry(fade->Clone());
            entry->SetOutFx(member->Clone());
            try_fields("exit " + WideToUtf8Lossy(member->name), *entry, *entry->out_fx);
        }
        return failures;
    }

    // Once `text` is in the field: refused as no number (as no whole number
    // where `whole`) under the field's label, read as no change to the
    // stored `kept`, and nothing refused once the stored value shows again.
    static void ExpectRefusedAsNoNumber(
        text_fx& entry, const Field& f, const wchar_t* text, bool whole, double kept, const Fail& fail)
    {
        const toolbox::ControlRef handle = *f.edit->GetControlHandle();
        FxRefusal refusal;
        if (!FxFindRefusal(entry, handle, &refusal) || !refusal.not_a_number || (whole && !refusal.whole_number)
            || refusal.label != f.label)
            fail("does not refuse " + WideToUtf8Lossy(text) + (whole ? " as no whole number" : " as no number"));
        entry.ControlsToParams();
        if (f.stored() != kept)
            fail("reads " + WideToUtf8Lossy(text) + " as " + std::to_string(f.stored()));
        FxShowStoredValue(entry, handle);
        if (FxFindRefusal(entry, nullptr, nullptr))
            fail("still refuses after the stored value came back");
    }

    FxScratch scratch;
};

} // namespace

TEST_F(EffectFieldLimits, EveryFieldTakesItsRangeBuildsAndRefusesWhatLiesPast)
{
    EffectRegistry& registry = EffectRegistry::Get();
    ASSERT_GT(registry.Entries().size(), 50u);
    ASSERT_GT(registry.Exits().size(), 20u);
    ASSERT_NE(Named(L"Fade In"), nullptr);
    const int failures = ForEveryField(
        [this](Field& f, text_fx& entry, text_fx& owner, const Fail& fail) { TryRange(f, entry, owner, fail); });
    EXPECT_EQ(failures, 0);
}

// The field where a value was once taken silently, and the ones whose
// values would have made the movie fail: what each refusal says.
TEST_F(EffectFieldLimits, TheRefusalsSayWhatTheFieldTakesInItsUnit)
{
    const struct {
        const wchar_t* effect;
        const wchar_t* label;
        const wchar_t* typed;
        const wchar_t *minimum, *maximum;
        bool seconds;
    } cases[] = {
        {L"Matrix", L"Delay", L"9999", L"0", L"2000", true},
        {L"Fade In", L"Speed", L"2000.01", L"0", L"2000", true},
        {L"Flow In", L"Start X", L"200000000", L"-100000", L"100000", false},
        {L"Flow In", L"Scale X", L"5000", L"-1000", L"1000", false},
        {L"Sway", L"Count", L"10000", L"0", L"1000", false},
        {L"Drop Shadow", L"X Offset", L"-100001", L"-100000", L"100000", false},
        {L"Matrix", L"Max Passes", L"0", L"1", L"1000", false},
        {L"Flow In", L"Start Y", L"99999999999999", L"-100000", L"100000", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(WideToUtf8Lossy(c.effect) + " " + WideToUtf8Lossy(c.label));
        text_fx* member = Named(c.effect);
        ASSERT_NE(member, nullptr);
        std::unique_ptr<text_fx> entry(member->Clone());
        Show(*entry);
        EditText* field = nullptr;
        for (Field& f : Fields(*entry))
            if (f.label == c.label)
                field = f.edit;
        ASSERT_NE(field, nullptr);
        const std::wstring shown = field->GetText();
        field->SetText(c.typed, false);
        FxRefusal refusal;
        ASSERT_TRUE(FxFindRefusal(*entry, nullptr, &refusal));
        EXPECT_EQ(refusal.field, *field->GetControlHandle());
        EXPECT_EQ(refusal.label, c.label);
        EXPECT_EQ(refusal.minimum, c.minimum);
        EXPECT_EQ(refusal.maximum, c.maximum);
        EXPECT_EQ(refusal.seconds, c.seconds);
        FxShowStoredValue(*entry, refusal.field);
        EXPECT_EQ(field->GetText(), shown);
        entry->RemoveControls();
    }
}

// A decimal point typed as a comma, in every time field and every decimal
// row of every effect, entry or exit: the key goes in and the field reads
// the number. Text that is still no number goes in as typed too, is
// refused as no number, and the effect keeps its value: an exponent, too,
// goes in to be refused, never dropped into another number.
TEST_F(EffectFieldLimits, EveryDecimalFieldTakesACommaAndRefusesWhatIsNoNumber)
{
    ASSERT_NE(Named(L"Fade In"), nullptr);
    int fields = 0;
    const int failures = ForEveryField([&](Field& f, text_fx& entry, text_fx&, const Fail& fail) {
        if (!f.decimal)
            return;
        ++fields;
        const toolbox::ControlRef handle = *f.edit->GetControlHandle();
        auto type = [&](const std::wstring& text) {
            toolbox::SetEditSelection(handle, 0, 32767);
            toolbox::TypeText(handle, text);
            if (f.edit->GetText() != text)
                fail("typed " + WideToUtf8Lossy(text) + " shows " + WideToUtf8Lossy(f.edit->GetText()));
        };
        type(L"1,25");
        if (FxFindRefusal(entry, handle, nullptr))
            fail("refuses 1,25");
        entry.ControlsToParams();
        if (f.stored() != (f.time ? 1250.0 : 1.25))
            fail("reads 1,25 as " + std::to_string(f.stored()));
        const double kept = f.stored();
        for (const wchar_t* no_number : {L"1.234,5", L"2,5,1", L"1,2.3", L",", L".", L"1e3", L"2E-1"}) {
            type(no_number);
            ExpectRefusedAsNoNumber(entry, f, no_number, false, kept, fail);
        }
        // A minus sign goes in with the rest, never dropped into 5: the row
        // takes -5, or refuses it with its range.
        type(L"-5");
        FxRefusal refusal;
        if (FxFindRefusal(entry, handle, &refusal) && refusal.not_a_number)
            fail("refuses -5 as no number");
        FxShowStoredValue(entry, handle);
    });
    // Every entry effect has at least its delay.
    EXPECT_GT(fields, 185);
    EXPECT_EQ(failures, 0);
}

// Every integer row of every effect, entry or exit, takes a sign and digits
// only: text that holds anything else, however it came into the field, is
// refused as no whole number with the row's label, the effect keeps its
// value, and the field shows it again. Typed key by key, a sign, a point,
// a comma or an exponent goes in wherever it is typed, to be refused with
// the rest.
TEST_F(EffectFieldLimits, EveryIntegerFieldRefusesWhatIsNoWholeNumber)
{
    ASSERT_NE(Named(L"Fade In"), nullptr);
    int fields = 0;
    const int failures = ForEveryField([&](Field& f, text_fx& entry, text_fx&, const Fail& fail) {
        if (f.decimal)
            return;
        ++fields;
        const toolbox::ControlRef handle = *f.edit->GetControlHandle();
        // A whole number the row takes is read as it stands.
        const double taken = std::clamp(12.0, f.low, f.high);
        toolbox::SetControlText(handle, Typed(taken));
        if (FxFindRefusal(entry, handle, nullptr))
            fail("refuses " + WideToUtf8Lossy(Typed(taken)));
        entry.ControlsToParams();
        if (f.stored() != taken)
            fail("reads " + WideToUtf8Lossy(Typed(taken)) + " as " + std::to_string(f.stored()));
        for (const wchar_t* no_number : {L"2,5", L"2.5", L"1-2", L"12abc", L"-", L"+", L"--5", L"1 2"}) {
            toolbox::SetControlText(handle, no_number);
            ExpectRefusedAsNoNumber(entry, f, no_number, true, taken, fail);
        }
        // Typed key by key, a point, a comma, a sign or an exponent goes in,
        // whatever the row's filter, and is refused with the rest: "2,5"
        // never becomes 25, "1-2" 12 or "1e3" 13.
        for (const wchar_t* separated : {L"2,5", L"2.5", L"1.000", L"1-2", L"1e3"}) {
            toolbox::SetEditSelection(handle, 0, 32767);
            toolbox::TypeText(handle, separated);
            if (f.edit->GetText() != separated)
                fail("typed " + WideToUtf8Lossy(separated) + " shows " + WideToUtf8Lossy(f.edit->GetText()));
            ExpectRefusedAsNoNumber(entry, f, separated, true, taken, fail);
        }
    });
    EXPECT_GT(fields, 0);
    EXPECT_EQ(failures, 0);
}
