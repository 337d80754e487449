#pragma once
// What scripts see of ads and do with them: the command `ad` (close or click
// what shows, as a person would) and the checks `ad` (which formats show) and
// `outbox` (the records the analytics client and the attribution service hold).
// Their rows are in the command and check tables.
#include "app/script/ScriptChecks.h"
#include "app/script/ScriptContext.h"

namespace app {

/// ad close | ad click [banner|mrec]
ScriptOutcome run_ad(ScriptContext& context, const ScriptLine& line);
/// ad fullscreen ==|!= interstitial|rewarded|app-open|none; ad banners|mrec OPERATOR N
Check judge_ad(const CheckInput& in);
/// outbox NAME count [KIND] OPERATOR N; outbox NAME last KIND FIELD OPERATOR VALUE
Check judge_outbox(const CheckInput& in);

}  // namespace app
