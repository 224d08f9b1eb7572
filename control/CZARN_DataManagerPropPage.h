// CZARN_DataManagerPropPage: the control's one property page, "General", on dialog template 200.
// It edits nothing (the control has no properties); its class factory creates it by its runtime
// class.
#pragma once

#include "platform/com/COlePropertyPage.h"

class CZARN_DataManagerPropPage : public COlePropertyPage {
    DECLARE_DYNCREATE(CZARN_DataManagerPropPage)

public:
    CZARN_DataManagerPropPage();

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()
};
