/*
 * Decides whether a call matches a method's form: the result holder first, then the argument
 * count, then the arguments in order up to the first misfit.
 */
#include "outside/ZARN_CallForm.h"

namespace {

bool ArgFits(const ZARN_ArgForm& form, const ZARN_Arg& arg) {
    if (form.eKind == ZARN_ArgKind::Int)
        return arg.eKind == ZARN_ArgKind::Int && arg.nInt >= form.nMin && arg.nInt <= form.nMax;
    // A handler can therefore still receive null for a Text, IntPtr or Bytes argument.
    if (arg.eKind == ZARN_ArgKind::Null) return form.eKind != ZARN_ArgKind::Null;
    return arg.eKind == form.eKind;
}

}  // namespace

bool ZARN_CallForm::Fits(const void* pResult, const ZARN_ArgList& args) const {
    if (bNeedsResult && pResult == nullptr) return false;
    // Equal counts keep GetAt(i) below from returning null, and the kMaxArgs test keeps aArgs[i]
    // inside its array.
    if (args.GetCount() != nArgCount || nArgCount > kMaxArgs) return false;
    for (int i = 0; i < nArgCount; ++i) {
        if (!ArgFits(aArgs[i], *args.GetAt(i))) return false;
    }
    return true;
}
