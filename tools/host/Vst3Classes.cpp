// Reads a VST3 factory's class list through GetPluginFactory, with the interface declarations JUCE
// ships for its VST3 hosting.
#include "tools/host/Vst3Classes.h"

#include <pluginterfaces/base/ipluginbase.h>

#include <dlfcn.h>

juce::File vst3ModuleInBundle(const juce::File& bundle)
{
    // The path is fixed to the x86_64 Linux layout, so "Foo.vst3" maps to
    // Foo.vst3/Contents/x86_64-linux/Foo.so whether or not that file exists.
    return bundle.getChildFile("Contents")
        .getChildFile("x86_64-linux")
        .getChildFile(bundle.getFileNameWithoutExtension() + ".so");
}

std::vector<Vst3Class> readVst3Classes(const juce::File& bundle)
{
    std::vector<Vst3Class> classes;
    const auto module = vst3ModuleInBundle(bundle);
    // RTLD_NOW resolves every symbol at load, so a module with unresolved symbols fails here and
    // yields an empty list.
    void* library = dlopen(module.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return classes;

    // Linux modules are entered with their handle before the factory is asked for.
    using EntryProc = bool (*)(void*);
    using ExitProc = bool (*)();
    auto entry = reinterpret_cast<EntryProc>(dlsym(library, "ModuleEntry"));
    auto exit = reinterpret_cast<ExitProc>(dlsym(library, "ModuleExit"));
    auto getFactory = reinterpret_cast<GetFactoryProc>(dlsym(library, "GetPluginFactory"));
    // ModuleEntry is optional; if it exists and returns false, the factory is never asked and
    // ModuleExit is not called.
    if (getFactory != nullptr && (entry == nullptr || entry(library)))
    {
        if (auto* factory = getFactory())
        {
            for (Steinberg::int32 i = 0; i < factory->countClasses(); ++i)
            {
                Steinberg::PClassInfo info{};
                if (factory->getClassInfo(i, &info) != Steinberg::kResultOk)
                    continue;
                // Group size 0 gives the 16 cid bytes as one run of hex digits with no separators.
                classes.push_back({juce::String::toHexString(info.cid, (int)sizeof(info.cid), 0).toUpperCase(),
                                   juce::String::fromUTF8(info.category), juce::String::fromUTF8(info.name)});
            }
            // The factory is released before ModuleExit so it is not held past the module's exit.
            factory->release();
        }
        if (exit != nullptr)
            exit();
    }
    // Every field was copied into juce::String above, so the returned classes stay valid after the
    // module is unloaded.
    dlclose(library);
    return classes;
}
