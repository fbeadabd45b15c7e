#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace sw {

// The folder where the game keeps what it writes (the preference store). First match wins:
// the --data-dir option, $STACKWICH_DATA_DIR, $XDG_DATA_HOME/stackwich (only when absolute,
// as XDG asks), ~/.local/share/stackwich. Relative choices resolve against the working folder.
class DataDirectory {
public:
    static constexpr const char* kEnvVar = "STACKWICH_DATA_DIR";
    static constexpr const char* kAppFolder = "stackwich";

    // What the choice is made from; empty means unset.
    struct Sources {
        std::string option;
        std::string envOverride;
        std::string xdgDataHome;
        std::string home;
    };

    // The app passes the --data-dir value here before opening the store; empty clears it.
    static void SetCommandLineValue(std::string_view dir);

    // The folder from the command-line value and this process's environment.
    static std::filesystem::path Current();

    static std::filesystem::path Resolve(const Sources& sources);
};

}  // namespace sw
