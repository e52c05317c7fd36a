#include "gui/launch.h"

int main(int argc, char* argv[])
{
    return launch::main(argc, argv);
}
