// CZARN_DemoLinkedControl: one display control of the host (a level meter, or a holder of a
// preset or setting value), linked to a variable of the control. It keeps the values it was
// last shown, so the host can draw or print them.
#pragma once

#include <string>
#include <vector>

#include "outside/ZARN_LinkedControl.h"

class CZARN_DemoLinkedControl final : public IZARN_LinkedControl {
public:
    // Its control name is "<group>.<variable>".
    CZARN_DemoLinkedControl(std::string strGroup, std::string strVariable, int nValues);

    void ShowValues(const char* pszVarName, const LONG* plValues, int nCount) override;
    void InitFromVariable(const char* pszVarName, SHORT sIndex, const LONG* plValues, int nCount) override;

    const std::string& Group() const { return m_strGroup; }
    const std::string& Variable() const { return m_strVariable; }
    const std::string& ControlName() const { return m_strControlName; }
    // The index LinkToVariable takes: 0 for a one-value variable, -1 (all of them) otherwise.
    SHORT LinkIndex() const { return m_sLinkIndex; }
    // The address LinkToVariable takes: exactly this interface's.
    LONG_PTR LinkPointer() { return reinterpret_cast<LONG_PTR>(static_cast<IZARN_LinkedControl*>(this)); }

    // The values last shown or initialised; empty before.
    const std::vector<LONG>& Values() const { return m_values; }
    long Shows() const { return m_nShows; }
    long Inits() const { return m_nInits; }
    // Shows whose values differed from the ones before: how often the control moved.
    long Changes() const { return m_nChanges; }

private:
    void Take(const LONG* plValues, int nCount);

    std::string m_strGroup;
    std::string m_strVariable;
    std::string m_strControlName;
    SHORT m_sLinkIndex;
    std::vector<LONG> m_values;
    long m_nShows = 0;
    long m_nInits = 0;
    long m_nChanges = 0;
};
