#pragma once
// The two intro movies the title screen plays (core/movie/intro.bik and
// core/movie/ss00.bik) and the second tutorial's three briefing cards
// (core/locale/missions/tutorial2/tut2a.bik to tut2c.bik, which a new
// campaign's movie archive offers): short pieces painted and scored here,
// encoded with the engine's movie writer. The game asks for them by these
// names; the movie player recognises the container by its content.
#include "content/Generator.h"

namespace kyvcontent {

// The intro and the first scene movie of core/movie, and the briefing cards.
int generateIntroMovies(const GeneratorContext& context);

} // namespace kyvcontent
