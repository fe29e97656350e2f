// A VST3 module that misbehaves as soon as it is loaded, before any entry point is
// looked up: it aborts, or it sleeps for good. Only a probe process should ever load it.
#include <cstdlib>
#include <unistd.h>

namespace
{
__attribute__ ((constructor)) void misbehaveOnLoad()
{
#if TONVIA_MODULE_CRASHES
    std::abort();
#else
    for (;;)
        sleep (3600);
#endif
}
} // namespace
