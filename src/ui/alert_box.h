// The one way of telling the user something and asking a short question: a
// standard alert with a title, a message, an icon and one of seven button
// sets, modal or as a sheet on a parent window. The answer is a
// four-character code.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <variant>

#include "platform/toolbox/toolbox.h"

// Answers.
constexpr uint32_t kAlertOk = toolbox::Code("ok  "); // OK, Yes, Save, Retry
constexpr uint32_t kAlertCancel = toolbox::Code("not!"); // Cancel, Ignore; every failure
constexpr uint32_t kAlertNo = toolbox::Code("No!!"); // No, Don't Save, Abort

// Style bits: one button set (the first set bit in this order wins) and one
// icon.
constexpr uint32_t kAlertButtonsOk = 0x1;
constexpr uint32_t kAlertButtonsOkCancel = 0x2;
constexpr uint32_t kAlertButtonsRetryCancel = 0x4;
constexpr uint32_t kAlertButtonsYesNo = 0x8;
constexpr uint32_t kAlertButtonsYesCancelNo = 0x10;
constexpr uint32_t kAlertButtonsSaveCancelDontSave = 0x20;
constexpr uint32_t kAlertButtonsRetryIgnoreAbort = 0x40;
constexpr uint32_t kAlertIconStop = 0x100;
constexpr uint32_t kAlertIconCaution = 0x200;
constexpr uint32_t kAlertIconNote = 0x400;

// One argument of a message: a number or a text. The message's conversions
// take them in order (%d, %i, %u, %x, %X, %c for numbers; %ls, %s, %S, %@
// for texts; %% is a percent sign).
using AlertArg = std::variant<int64_t, std::wstring>;
using AlertArgs = std::initializer_list<AlertArg>;

class AlertBox {
public:
    static uint32_t Show(toolbox::WindowRef parent, uint32_t style, const std::wstring& title,
        const std::wstring& format, AlertArgs args = {});
    static uint32_t ShowInfoText(
        toolbox::WindowRef parent, const std::wstring& title, const std::wstring& format, AlertArgs args = {});
    static uint32_t ShowErrorText(
        toolbox::WindowRef parent, const std::wstring& title, const std::wstring& format, AlertArgs args = {});
    static uint32_t ShowErrorCode(toolbox::WindowRef parent, int32_t code);
    static uint32_t ShowLocalized(
        toolbox::WindowRef parent, uint32_t style, int32_t title_number, int32_t format_number, AlertArgs args = {});
    static uint32_t ShowFormatted(
        toolbox::WindowRef parent, int32_t title_number, int32_t format_number, AlertArgs args = {});
    static uint32_t ShowInfoFormatted(
        toolbox::WindowRef parent, int32_t title_number, int32_t format_number, AlertArgs args = {});

    // The message: the format with its conversions replaced by the arguments,
    // once. Missing arguments give nothing; unknown conversions stay as text.
    static std::wstring Format(const std::wstring& format, AlertArgs args);
};
