// The baseline class of a building part from the texts that describe it:
// the kind of its construction, its orientation, its tilt and its
// "ashraetype".
#pragma once

#include <string_view>

#include "rules/vocabulary.h"

namespace qorbb {

enum class Tilt { upward, vertical, downward };

// More than 30 degrees up is upward, more than 30 down is downward; NaN is
// vertical.
Tilt tiltClass(double tiltDegrees);
// The tilt class of a "tilt" text; an empty text is vertical.
Tilt tiltClass(std::string_view tilt);

// Baseline class of a part built from a "window" or "wall" construction
// (constructionKind is the construction's element name); ashrae::none when
// the texts give no class. "ashraetype" counts for windows only.
AshraeType classifyPart(std::string_view constructionKind, std::string_view orientation, std::string_view tilt,
                        std::string_view ashraetype);

}  // namespace qorbb
