/*
 * Runs the optional error event, and tells the caller whether one ran.
 */
#include "app/EChkDocumento.h"

TEvCheckDocumento::~TEvCheckDocumento() = default;

bool TEvCheckDocumento::reportaErro()
{
    if (!m_onError)
        return false;
    m_onError(this);
    return true;
}
