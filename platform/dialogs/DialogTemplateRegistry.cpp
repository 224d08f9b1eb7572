#include "platform/dialogs/DialogTemplateRegistry.h"

#include <map>
#include <mutex>

namespace zplat {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<UINT, DialogTemplate> templates;
};

// Built on first use, so static initialisers of any module may register, and never destroyed, so
// static destructors may still look templates up.
Registry& TheRegistry() {
    static Registry* pRegistry = new Registry;
    return *pRegistry;
}

}  // namespace

bool RegisterDialogTemplate(const DialogTemplate& dialogTemplate) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.templates.insert_or_assign(dialogTemplate.nId, dialogTemplate);
    return true;
}

bool FindDialogTemplate(UINT nId, DialogTemplate& rTemplate) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    const auto it = registry.templates.find(nId);
    if (it == registry.templates.end()) return false;
    rTemplate = it->second;
    return true;
}

}  // namespace zplat
