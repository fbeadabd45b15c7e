#pragma once

// Store channel groups, matched against the channel name the publisher SDK reports.
enum class channelType { none = 0, oppo = 1, vivo = 2, csj = 3, common = 4, sucai = 5, vivoml = 6 };
