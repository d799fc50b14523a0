#pragma once
// The saver identifier: 24 characters that name one screen saver inside its
// bundle (the bundle identifier, the principal class, the executable's
// placeholder). Made from the saver's name, so a saver published again under
// the same name stays the same saver.
#include <string>

class screen_saver;

inline constexpr std::size_t kSaverIdentifierLength = 24;

// The first 16 characters of the name, each as its low byte, with "X" for a
// byte that is a control character, above 0x7E or one of " ' & < >; padded
// with "O" to 16; then the CRC-32 of the low bytes of the whole name as
// eight upper-case hexadecimal digits.
std::wstring SaverIdentifier(const std::wstring& name);
// Sets the settings' identifier from the name.
void MakeSaverIdentifier(screen_saver& settings, const std::wstring& name);
