#pragma once
// What every fuzz target shares: a quiet log, a data folder of its own, the input as text and a
// way to report a broken promise as a finding.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace snipwell::fuzz {

/// Turns the console log off (SNIP_FUZZ_LOG=1 keeps it, for replaying one input) and points the
/// data folder at a fresh temporary folder of this process, removed at exit. Call once, from
/// LLVMFuzzerInitialize.
void Prepare();

/// The process's data folder (valid after Prepare).
const std::filesystem::path& DataDir();

/// The input bytes as they are: outside text can hold anything, so nothing is checked or cut.
inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

/// Replaces the file at `path` with `text`.
void WriteFile(const std::filesystem::path& path, const std::string& text);

/// Notes a refusal the game reports (a ContentError's message) on the console when the log is
/// on (SNIP_FUZZ_LOG=1), so a replayed input shows why it was refused.
void Refused(const char* why);

/// A finding when `holds` is false: prints `what` and aborts, so libFuzzer keeps the input.
void Expect(bool holds, const char* what);

}  // namespace snipwell::fuzz
