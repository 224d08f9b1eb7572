/*
 * Keeps a table from method name to call form and handler, filled through AddMethod. A call looks
 * its name up, has the form check the result holder and the arguments, and only then runs the
 * handler, whose return value it passes on.
 */
#include "outside/CZARN_OleWndEx.h"

#include <utility>

CZARN_OleWndEx::CZARN_OleWndEx() = default;

CZARN_OleWndEx::~CZARN_OleWndEx() = default;

int CZARN_OleWndEx::InvokeHelperExV(const CString& strMethod, void* pResult, const ZARN_ArgList& args) {
    const auto it = m_methods.find(strMethod.View());
    if (it == m_methods.end()) return 0;
    // Calling an empty std::function would throw, so an entry without a handler answers 0 like an
    // unknown name.
    if (!it->second.form.Fits(pResult, args) || !it->second.handler) return 0;
    // A handler may enter methods while it runs, so it runs from a copy of itself.
    const Handler handler = it->second.handler;
    return handler(pResult, args);
}

bool CZARN_OleWndEx::HasMethod(const char* pszName) const {
    return pszName != nullptr && m_methods.find(std::string_view(pszName)) != m_methods.end();
}

void CZARN_OleWndEx::AddMethod(const char* pszName, const ZARN_CallForm& form, Handler handler) {
    if (pszName == nullptr) return;
    m_methods.insert_or_assign(std::string(pszName), Method{form, std::move(handler)});
}
