#pragma once
// What the application is: its product name, its version and the platform it was built for.
// The name and version come from the build (the project's CMake version is the one place the
// version is written); the publisher SDK keeps a version of its own.

namespace snip {

class AppInfo {
public:
    /// The product name shown to players, "Snipwell".
    static const char* ProductName();
    /// The application's version, the project version of the build ("0.1.0").
    static const char* Version();
    /// The platform the build runs on: "Linux", "Web", "Windows", "macOS", or "Unknown".
    static const char* PlatformName();
};

}  // namespace snip
