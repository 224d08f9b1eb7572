/*
 * Builds the property page from its dialog and caption ids; no control is bound to a field, so
 * data exchange runs only the post-processing step.
 */
#include "control/CZARN_DataManagerPropPage.h"

#include "control/DataManagerResourceIds.h"
#include "control/PropPageTemplate.h"

IMPLEMENT_DYNCREATE(CZARN_DataManagerPropPage, COlePropertyPage)

BEGIN_MESSAGE_MAP(CZARN_DataManagerPropPage, COlePropertyPage)
END_MESSAGE_MAP()

CZARN_DataManagerPropPage::CZARN_DataManagerPropPage()
    : COlePropertyPage(IDD_PROPPAGE_ZARN_DATAMANAGER, IDS_ZARN_DATAMANAGER_PPG_CAPTION) {}

void CZARN_DataManagerPropPage::DoDataExchange(CDataExchange* pDX) {
    DDP_PostProcessing(pDX);
}
