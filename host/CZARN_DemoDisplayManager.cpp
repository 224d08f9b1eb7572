/*
 * Answers "AppendDescription" by storing the call's first argument and returning 1.
 */
#include "host/CZARN_DemoDisplayManager.h"

CZARN_DemoDisplayManager::CZARN_DemoDisplayManager() {
    AddMethod("AppendDescription", ZARN_FORM_APPENDDESCRIPTION, [this](void*, const ZARN_ArgList& args) {
        m_descriptions.emplace_back(args.GetText(0));
        return 1;
    });
}
