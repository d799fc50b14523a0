/*
 * Ties a row source to a list view or tree list through a pointer kept as a control property, so
 * that whoever holds the control can find its source.
 */
#include "platform/toolbox/browser.h"

#include "platform/toolbox/state.h"

namespace toolbox {

namespace {
constexpr FourCharCode kCreator = Code("qlet");
constexpr FourCharCode kSourceTag = Code("brws");

bool IsBrowser(ControlRef control)
{
    return control->kind == ControlKind::ListView || control->kind == ControlKind::TreeList;
}
} // namespace

OSStatus SetBrowserSource(ControlRef control, BrowserSource* source)
{
    if (!detail::Live(control))
        return errUnknownControl;
    if (!IsBrowser(control))
        return errDataNotSupported;
    OSStatus status = SetControlProperty(control, kCreator, kSourceTag, source);
    // Told only after the property is set, so a peer that looks now finds the new source.
    if (status == noErr)
        detail::Notify(control);
    return status;
}

BrowserSource* GetBrowserSource(ControlRef control)
{
    if (!detail::Live(control) || !IsBrowser(control))
        return nullptr;
    return static_cast<BrowserSource*>(GetControlProperty(control, kCreator, kSourceTag));
}

} // namespace toolbox
