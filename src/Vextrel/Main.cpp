#include <cstdio>

int main(int argc, char** argv)
{
    (void)argv;
    if (argc < 4)
    {
        std::fputs("Usage: vextrel type src dest [format]\n", stdout);
        std::fputs("\t-type can be mesh, particle, brushes, entity\n", stdout);
        std::fputs("\t-format can be txt, bin. defaults to bin\n", stdout);
        return -1;
    }
    return 0;
}
