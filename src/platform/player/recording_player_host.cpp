/*
 * Writes each load, unload, play, pause and resize as a line of text into calls, so a test can
 * compare their order and arguments.
 */
#include "platform/player/recording_player_host.h"

namespace {

std::string SizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

} // namespace

bool RecordingPlayerHost::Load(
    std::span<const std::uint8_t> movie, const std::string& fileName, int width, int height, std::string& reason)
{
    // Recorded before the refusal check, so refused loads are listed too, while last_movie keeps
    // the last accepted one.
    calls.push_back("load " + fileName + " " + SizeText(width, height) + " " + std::to_string(movie.size()));
    if (!refusal.empty()) {
        reason = refusal;
        return false;
    }
    last_movie.assign(movie.begin(), movie.end());
    return true;
}

void RecordingPlayerHost::Unload() { calls.push_back("unload"); }

void RecordingPlayerHost::Play() { calls.push_back("play"); }

void RecordingPlayerHost::Pause() { calls.push_back("pause"); }

void RecordingPlayerHost::Resize(int width, int height) { calls.push_back("resize " + SizeText(width, height)); }
