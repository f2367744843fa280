/*
 * Turns the inherited recording strip into the action form through constructor fields alone.
 */
#include "script/CPV6ActionRecordControls.h"

CPV6ActionRecordControls::CPV6ActionRecordControls()
{
    m_nPanelID = kPanelID;
    m_nPersistencyID = -1;
    m_fCloseButton = 0;
}

CPV6ActionRecordControls::~CPV6ActionRecordControls() = default;
