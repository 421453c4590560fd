// The values a program holds before any bank is read into it.
#include "processor/Program.h"

Program::Program()
{
    for (const auto& p : ParameterTable::kParameters)
        values[(size_t)p.index] = p.fresh;
}
