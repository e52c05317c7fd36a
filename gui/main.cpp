#include <cstdio>
#include <cstring>

#include "common.shared/versioninfo.h"

int main(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--version") == 0)
        {
            std::printf("%s\n", VersionInfo().toString().c_str());
            return 0;
        }
    }
    std::fprintf(stderr, "palvex: the window is not there yet; try --version\n");
    return 0;
}
