// The parameter table against the sources that must agree with it: the bank generator's attribute
// list and the factory bank's first program.
#include "processor/ParameterTable.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Runs the bank generator script with --print-attributes through popen and collects one name per
// output line, stripping trailing newline and carriage-return characters. If popen fails, the list
// comes back empty and the size assertion below reports it. fgets reads at most 255 bytes at a
// time, so a longer line would arrive as two entries.
std::vector<std::string> bankGeneratorAttributes()
{
    const std::string command =
        std::string(QUORVELINE_PYTHON) + " " + QUORVELINE_BANK_GENERATOR + " --print-attributes";
    std::vector<std::string> names;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char line[256];
        while (std::fgets(line, sizeof(line), pipe) != nullptr)
        {
            std::string name(line);
            while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
                name.pop_back();
            names.push_back(name);
        }
        pclose(pipe);
    }
    return names;
}
}  // namespace

TEST(ParameterTable, TheBankGeneratorWritesTheTablesAttributesInItsOrder)
{
    const auto names = bankGeneratorAttributes();
    // This is an ASSERT rather than an EXPECT because the loop indexes names by the table's count
    // and would read past a shorter list.
    ASSERT_EQ(names.size(), (size_t)ParameterTable::kNumStoredAttributes);
    for (int i = 0; i < ParameterTable::kNumStoredAttributes; ++i)
        EXPECT_EQ(names[(size_t)i], ParameterTable::kStoredAttributes[(size_t)i].name) << i;
}

TEST(ParameterTable, TheFactoryBanksFirstProgramHoldsTheStartUpValues)
{
    PluginProcessor processor;
    // At every table entry's index, a freshly constructed processor must hold that entry's
    // start-up value in program 0.
    for (const auto& p : ParameterTable::kParameters)
        EXPECT_FLOAT_EQ(processor.programs[0].values[(size_t)p.index], p.startUp) << p.index << " " << p.hostName;
}

TEST(ParameterTable, EveryNamedParameterIsStoredUnderItsName)
{
    int named = 0;
    for (const auto& p : ParameterTable::kParameters)
    {
        // Entries whose host name is empty are skipped. 82 named entries is the same figure the
        // processor test reaches through getParameterName.
        if (*p.hostName == '\0')
            continue;
        ++named;
        ASSERT_NE(p.storedName, nullptr) << p.index;
        EXPECT_STREQ(p.storedName, p.hostName);
    }
    EXPECT_EQ(named, 82);
}
