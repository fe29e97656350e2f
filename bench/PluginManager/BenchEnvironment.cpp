#include "BenchEnvironment.h"

#include "Support/PluginScanSupport.h"

#include <cstdlib>
#include <filesystem>

namespace Tonvia::Bench
{
namespace
{
class Environment
{
public:
    Environment()
    {
        auto pattern = (std::filesystem::temp_directory_path() / "tonvia-bench.XXXXXX").string();
        root = mkdtemp (pattern.data());

        for (const auto& [variable, sub] : { std::pair { "HOME", "" }, { "XDG_CONFIG_HOME", ".config" }, { "XDG_DATA_HOME", ".local/share" } })
        {
            std::filesystem::create_directories (root / sub);
            setenv (variable, (root / sub).c_str(), 1);
        }

        Test::resetPluginDataFolder();
        Test::installProbe (juce::File (TONVIA_BENCH_VINTOR));
    }

    ~Environment()
    {
        std::error_code ignored;
        std::filesystem::remove_all (root, ignored);
    }

private:
    // The framework makes its list of objects deleted at shut-down on first use. Made here, before
    // the initialiser, the list outlives this environment, whose initialiser empties it at exit.
    struct ShutdownListFirst
    {
        struct Entry : juce::DeletedAtShutdown
        {
        };

        ShutdownListFirst() { delete new Entry(); }
    };

    std::filesystem::path root;
    ShutdownListFirst shutdownListFirst;
    juce::ScopedJuceInitialiser_GUI juce;
};
} // namespace

void usePluginBenchEnvironment()
{
    static Environment environment;
}
} // namespace Tonvia::Bench
