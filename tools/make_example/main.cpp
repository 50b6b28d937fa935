// Writes the example dataset: hydrales_make_example OUT.hyd
#include <iostream>

#include "core/exchange/dataset_file.h"
#include "core/text/files.h"
#include "example_dataset.h"

// Writes the example dataset to the one path given as argument and returns 2 on a wrong argument
// count, 1 when writing throws a FileError, else 0.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: hydrales_make_example OUT.hyd\n";
        return 2;
    }
    try {
        hydrales::write_dataset(argv[1], hydrales::example_dataset());
    } catch (const hydrales::FileError& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
