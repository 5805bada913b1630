// Module loading: the loader's part (dlopen, DllMain), the API-version
// handshake, the application messages, and the dynamic linker.
#include <dlfcn.h>
#include <climits>
#include <cstdlib>

#include "CommandStack.h"
#include "HostState.h"
#include "rxregsvc.h"
#include <winplat/resources.h>
#include <winplat/strconv.h>

ACRX_NO_CONS_DEFINE_MEMBERS(AcRxDynamicLinker, AcRxObject)

namespace {

typedef BOOL (*DllMainFn)(HINSTANCE, DWORD, LPVOID);
const DWORD kProcessDetach = 0;
const DWORD kProcessAttach = 1;

// The same file however it is named.
std::string canonicalPath(const std::wstring& path) {
    std::string native = winplat::ToNativePath(path);
    char resolved[PATH_MAX];
    if (realpath(native.c_str(), resolved) != nullptr)
        return resolved;
    return native;
}

LoadedModule* findModule(const std::wstring& path) {
    std::string wanted = canonicalPath(path);
    for (auto& module : acHostState().modules)
        if (canonicalPath(module->path) == wanted)
            return module.get();
    return nullptr;
}

LoadedModule* findByAppId(void* appId) {
    for (auto& module : acHostState().modules)
        if (module->appId.get() == appId)
            return module.get();
    return nullptr;
}

std::wstring dlText() {
    const char* text = dlerror();
    return text != nullptr ? winplat::FromUtf8(text) : std::wstring();
}

void callDllMain(void* handle, HINSTANCE instance, DWORD reason) {
    auto dllMain = reinterpret_cast<DllMainFn>(dlsym(handle, "DllMain"));
    if (dllMain != nullptr)
        dllMain(instance, reason, nullptr);
}

AcRx::AppRetCode sendMessage(LoadedModule& module, AcRx::AppMsgCode msg) {
    auto entry = reinterpret_cast<AcRxEntryPointFn>(dlsym(module.handle, "acrxEntryPoint"));
    return entry != nullptr ? entry(msg, module.appId.get()) : AcRx::kRetError;
}

// Ends a module's life: commands it left behind cannot outlive its code.
void finishUnload(LoadedModule& module) {
    HostCommandStack& stack = hostCommandStack();
    bool leftCommands = false;
    for (CommandGroup& group : stack.groups())
        for (auto& command : group.commands)
            leftCommands = leftCommands || command->commandApp() == module.appId.get();
    if (leftCommands) {
        AcHost::instance().reportFault(L"module " + module.path +
                                       L" left commands registered after kUnloadAppMsg");
        stack.removeApp(module.appId.get());
    }
    callDllMain(module.handle, module.hInstance, kProcessDetach);
    dlclose(module.handle);
}

class HostDynamicLinker : public AcRxDynamicLinker {
public:
    bool unlockApplication(void* appId) const override { return setLocked(appId, false); }
    bool lockApplication(void* appId) const override { return setLocked(appId, true); }
    bool isApplicationLocked(const ACHAR* name) const override {
        if (name == nullptr)
            return false;
        std::wstring wanted = acHostUpper(name);
        for (auto& module : acHostState().modules) {
            std::wstring path = acHostUpper(module->path);
            size_t slash = path.find_last_of(L"/\\");
            std::wstring file = slash == std::wstring::npos ? path : path.substr(slash + 1);
            if (path == wanted || file == wanted)
                return module->locked;
        }
        return false;
    }
    bool registerAppMDIAware(void* appId) const override { return setMDIAware(appId, true); }
    bool registerAppNotMDIAware(void* appId) const override { return setMDIAware(appId, false); }
    bool loadModule(const ACHAR* fileName, bool, bool) override {
        return fileName != nullptr && AcHost::instance().loadModule(fileName);
    }
    bool unloadModule(const ACHAR* fileName, bool) override {
        return fileName != nullptr && AcHost::instance().unloadModule(fileName);
    }
    bool loadApp(const ACHAR*, int, bool, bool) override { return false; }

private:
    static bool setLocked(void* appId, bool locked) {
        LoadedModule* module = findByAppId(appId);
        if (module == nullptr)
            return false;
        module->locked = locked;
        return true;
    }
    static bool setMDIAware(void* appId, bool aware) {
        LoadedModule* module = findByAppId(appId);
        if (module == nullptr)
            return false;
        module->mdiAware = aware;
        return true;
    }
};

}  // namespace

AcRxDynamicLinker* acrxDynamicLinkerPtr() {
    static HostDynamicLinker* linker = new HostDynamicLinker;
    return linker;
}

bool AcHost::loadModule(const std::wstring& path) {
    State& s = *m_state;
    if (findModule(path) != nullptr) {
        print(L"\"" + path + L"\" is already loaded.\n");
        return false;
    }
    std::string native = winplat::ToNativePath(path);
    void* handle = dlopen(native.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        std::wstring why = dlText();
        print(L"AcRxDynamicLinker failed to load '" + path + L"'\n");
        if (!why.empty())
            print(why + L"\n");
        return false;
    }

    auto getVersion = reinterpret_cast<AcRxGetApiVersionFn>(dlsym(handle, "acrxGetApiVersion"));
    auto entry = reinterpret_cast<AcRxEntryPointFn>(dlsym(handle, "acrxEntryPoint"));
    if (getVersion == nullptr || entry == nullptr) {
        print(L"AcRxDynamicLinker failed to load '" + path +
              L"': not an ObjectARX application (no acrxGetApiVersion or acrxEntryPoint)\n");
        dlclose(handle);
        return false;
    }
    int version = getVersion();
    if (version != ACRX_API_VERSION) {
        print(L"AcRxDynamicLinker failed to load '" + path +
              L"': built for ObjectARX API version " + std::to_wstring(version) +
              L", this host runs version " + std::to_wstring(ACRX_API_VERSION) + L"\n");
        dlclose(handle);
        return false;
    }

    std::unique_ptr<LoadedModule> module(new LoadedModule);
    module->path = path;
    module->handle = handle;
    module->hInstance = winplat::ModuleHandleFromAddress(reinterpret_cast<const void*>(entry));
    module->locked = true;  // until the application unlocks itself
    module->mdiAware = false;
    module->appId.reset(new int(0));

    auto dllMain = reinterpret_cast<DllMainFn>(dlsym(handle, "DllMain"));
    if (dllMain != nullptr && !dllMain(module->hInstance, kProcessAttach, nullptr)) {
        // As Windows does when DllMain refuses the attach.
        dllMain(module->hInstance, kProcessDetach, nullptr);
        dlclose(handle);
        print(L"AcRxDynamicLinker failed to load '" + path + L"': DllMain refused to attach\n");
        return false;
    }

    LoadedModule* loaded = module.get();
    s.modules.push_back(std::move(module));
    LoadedModule* previous = s.initialising;
    s.initialising = loaded;
    AcRx::AppRetCode result = entry(AcRx::kInitAppMsg, loaded->appId.get());
    s.initialising = previous;
    if (result != AcRx::kRetOK) {
        print(L"Application '" + path + L"' refused to load (kInitAppMsg returned " +
              std::to_wstring(static_cast<int>(result)) + L")\n");
        // It may have done part of its set-up: let it undo that, and drop any
        // command it left, before its code goes away.
        sendMessage(*loaded, AcRx::kUnloadAppMsg);
        hostCommandStack().removeApp(loaded->appId.get());
        callDllMain(loaded->handle, loaded->hInstance, kProcessDetach);
        dlclose(loaded->handle);
        for (auto it = s.modules.begin(); it != s.modules.end(); ++it)
            if (it->get() == loaded) {
                s.modules.erase(it);
                break;
            }
        return false;
    }
    return true;
}

bool AcHost::unloadModule(const std::wstring& path) {
    State& s = *m_state;
    LoadedModule* module = findModule(path);
    if (module == nullptr) {
        print(L"\"" + path + L"\" is not loaded.\n");
        return false;
    }
    if (module->locked) {
        print(L"Unable to unload '" + path + L"': the application is locked.\n");
        return false;
    }
    if (sendMessage(*module, AcRx::kUnloadAppMsg) != AcRx::kRetOK) {
        print(L"Application '" + path + L"' refused to unload.\n");
        return false;
    }
    finishUnload(*module);
    for (auto it = s.modules.begin(); it != s.modules.end(); ++it)
        if (it->get() == module) {
            s.modules.erase(it);
            break;
        }
    return true;
}

// At the end of the session every application is unloaded, locked or not, as
// the host does when it quits.
void AcHost::unloadAllModules() {
    State& s = *m_state;
    while (!s.modules.empty()) {
        std::unique_ptr<LoadedModule> module = std::move(s.modules.back());
        s.modules.pop_back();
        sendMessage(*module, AcRx::kUnloadAppMsg);
        finishUnload(*module);
    }
}

std::vector<std::wstring> AcHost::loadedModules() const {
    std::vector<std::wstring> paths;
    for (auto& module : m_state->modules)
        paths.push_back(module->path);
    return paths;
}

void* AcHost::moduleAppId(const std::wstring& path) const {
    LoadedModule* module = findModule(path);
    return module != nullptr ? module->appId.get() : nullptr;
}

bool AcHost::isModuleLocked(const std::wstring& path) const {
    LoadedModule* module = findModule(path);
    return module != nullptr && module->locked;
}

bool AcHost::isModuleMDIAware(const std::wstring& path) const {
    LoadedModule* module = findModule(path);
    return module != nullptr && module->mdiAware;
}

bool acrxLoadModule(const ACHAR* moduleName, bool, bool) {
    return moduleName != nullptr && AcHost::instance().loadModule(moduleName);
}

bool acrxUnloadModule(const ACHAR* moduleName, bool) {
    return moduleName != nullptr && AcHost::instance().unloadModule(moduleName);
}

bool acrxLoadApp(const ACHAR*, bool) { return false; }

bool acrxUnloadApp(const ACHAR*, bool) { return false; }

bool acrxApplicationIsLoaded(const ACHAR* appname) {
    if (appname == nullptr)
        return false;
    std::wstring wanted = acHostUpper(appname);
    for (auto& module : acHostState().modules) {
        std::wstring path = acHostUpper(module->path);
        size_t slash = path.find_last_of(L"/\\");
        if (path == wanted || path.substr(slash == std::wstring::npos ? 0 : slash + 1) == wanted)
            return true;
    }
    return false;
}
