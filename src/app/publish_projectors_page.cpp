#include "app/publish_projectors_page.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/app_services.h"
#include "publish/publish_data.h"
#include "ui/localized.h"

using toolbox::Code;

namespace {

constexpr int32_t kFirstMonthText = 8270;
constexpr size_t kMessageBuffer = 256;
// Each month's number of days; February always offers 28.
constexpr int32_t kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

constexpr bool swf_projector::*kFlagFields[] = {
    &swf_projector::fullscreen,
    &swf_projector::allowscale,
    &swf_projector::showmenu,
};

// The code of a control of one projector: its three letters and the
// projector's suffix.
uint32_t CodeOf(const char* stem, char suffix)
{
    const char text[5] = {stem[0], stem[1], stem[2], suffix, 0};
    return Code(text);
}

// The item of a stored number whose first item is `first`; computed wide so
// that no stored value overflows. The menu clamps what is out of its range.
int32_t ItemOf(int32_t value, int32_t first)
{
    return int32_t(std::clamp<int64_t>(int64_t(value) - first, -1, INT32_MAX));
}

} // namespace

bool PublishProjectorsPage::OnInit()
{
    Bind(mac, 'm');
    Bind(win, 'w');
    for (Projector* p : {&mac, &win}) {
        p->month.RemoveAll();
        for (int32_t m = 0; m < 12; ++m)
            p->month.AppendLocalizedItem(kFirstMonthText + m);
        FillYears(*p, kFirstYear);
        p->month.SetSelected(0);
        p->year.SetSelected(0);
    }
    FillMacDays();
    FillWinDays();
    return true;
}

void PublishProjectorsPage::Bind(Projector& p, char suffix)
{
    static const char* const kFlagStems[] = {"cFl", "cAs", "cSm"};
    for (size_t i = 0; i < p.flags.size(); ++i)
        BindControl(CodeOf(kFlagStems[i], suffix), &p.flags[i]);
    BindControl(CodeOf("cEx", suffix), &p.expires);
    BindControl(CodeOf("mXm", suffix), &p.month);
    BindControl(CodeOf("mXd", suffix), &p.day);
    BindControl(CodeOf("mXy", suffix), &p.year);
    BindControl(CodeOf("eXm", suffix), &p.message);
}

void PublishProjectorsPage::FillYears(Projector& p, int32_t stored_year)
{
    // Ten years ahead of today, and further when the settings already hold a
    // later year, so that no stored date is lost by opening the dialog.
    const int32_t last = std::min(kLastYear, std::max(CurrentDate().GetYear() + 10, stored_year));
    p.year.RemoveAll();
    for (int32_t y = kFirstYear; y <= last; ++y)
        p.year.AppendItem(std::to_wstring(y));
}

void PublishProjectorsPage::FillDays(int32_t month, PopupMenu& days)
{
    days.RemoveAll();
    const int32_t count = month >= 0 && month < 12 ? kDaysInMonth[month] : 28;
    for (int32_t d = 1; d <= count; ++d)
        days.AppendItem(std::to_wstring(d));
    days.SetSelected(0);
}

void PublishProjectorsPage::UpdateExpiry(Projector& p)
{
    const bool on = p.expires.IsChecked();
    p.month.Enable(on);
    p.day.Enable(on);
    p.year.Enable(on);
    p.message.Enable(on);
}

bool PublishProjectorsPage::OnCommand(uint32_t command, toolbox::Event*)
{
    if (command == Code("cExm"))
        UpdateMacExpiry();
    else if (command == Code("cExw"))
        UpdateWinExpiry();
    else if (command == Code("mXmm"))
        FillMacDays();
    else if (command == Code("mXmw"))
        FillWinDays();
    else
        return false;
    return true;
}

void PublishProjectorsPage::LoadOne(Projector& p, const swf_projector& record)
{
    for (size_t i = 0; i < p.flags.size(); ++i)
        p.flags[i].SetChecked(record.*kFlagFields[i], true);
    p.expires.SetChecked(record.expire, true);
    // The menus clamp: a value before the first item shows the first, one
    // past the last shows the last.
    p.month.SetSelected(ItemOf(record.expire_month, 1));
    FillDays(p.month.GetSelected(), p.day);
    p.day.SetSelected(ItemOf(record.expire_date, 1));
    FillYears(p, record.expire_year);
    p.year.SetSelected(ItemOf(record.expire_year, kFirstYear));
    p.message.SetText(record.expire_message, true);
}

void PublishProjectorsPage::Load(publish_data* settings)
{
    LoadOne(mac, settings->mac_projector);
    LoadOne(win, settings->win_projector);
    UpdateMacExpiry();
    UpdateWinExpiry();
}

void PublishProjectorsPage::CommitOne(Projector& p, swf_projector& record)
{
    for (size_t i = 0; i < p.flags.size(); ++i)
        record.*kFlagFields[i] = p.flags[i].IsChecked();
    record.expire = p.expires.IsChecked();
    record.expire_month = p.month.GetSelected() + 1;
    record.expire_date = p.day.GetSelected() + 1;
    record.expire_year = p.year.GetSelected() + kFirstYear;
    std::wstring message = p.message.GetText();
    message.resize(std::min(message.size(), kMessageBuffer - 1));
    record.expire_message = message;
}

void PublishProjectorsPage::Commit(publish_data* settings)
{
    CommitOne(mac, settings->mac_projector);
    CommitOne(win, settings->win_projector);
}
