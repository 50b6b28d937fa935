/*
 * Hands the command line to run_hydrales and returns its exit status.
 */
#include "gui/startup.h"

int main(int argc, char** argv) {
    return hydrales::gui::run_hydrales(argc, argv);
}
