#pragma once
// The global accessor of the usage-analytics client. The program sets neither a property
// identifier nor a signed-in user, so a hit asked through it stops at validation and no
// request is ever sent.
#include "analytics/GA_Interfaces.h"

// The one client, created on the first call (with the program's surroundings) and kept until
// the program ends; each call sets the application name (empty), the version (GetBuildInfo)
// and the user (Voverer_Login).
IGoogleAnalyticsPtr Analytics();

// Releases the global reference: the client goes once no one else holds it. Runs by itself
// when the application object is destroyed.
void LiberaAnalytics();
