#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
// Points HOME, the XDG folders and TMPDIR at a fresh temporary folder for the whole
// run, so that no test can reach a real user folder, however the binary is started.
class IsolatedHome
{
public:
    IsolatedHome()
    {
        const char* base = std::getenv ("TMPDIR");
        std::string pattern = std::string (base != nullptr ? base : "/tmp") + "/tonvia-test.XXXXXX";

        if (mkdtemp (pattern.data()) == nullptr)
        {
            std::perror ("mkdtemp");
            std::exit (2);
        }

        root = pattern;

        for (const auto& [variable, sub] : { std::pair { "HOME", "" }, { "XDG_CONFIG_HOME", ".config" },
                                             { "XDG_DATA_HOME", ".local/share" }, { "XDG_CACHE_HOME", ".cache" },
                                             { "TMPDIR", "tmp" } })
        {
            const auto folder = root / sub;
            std::filesystem::create_directories (folder);
            setenv (variable, folder.c_str(), 1);
        }
    }

    ~IsolatedHome()
    {
        std::error_code ignored;
        std::filesystem::remove_all (root, ignored);
    }

private:
    std::filesystem::path root;
};
} // namespace

int main (int argc, char** argv)
{
    IsolatedHome home;

    // Without an application instance a window under a bare X server fails with BadAtom.
    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };
    juce::ScopedJuceInitialiser_GUI juce;

    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
