#pragma once
// The two intro movies the title screen plays (core/movie/intro.bik and
// core/movie/ss00.bik): short pieces painted and scored here, encoded with
// the engine's movie writer. The game asks for them by these names; the
// movie player recognises the container by its content.
#include "content/Generator.h"

namespace kyvcontent {

// The intro and the first scene movie of core/movie.
int generateIntroMovies(const GeneratorContext& context);

} // namespace kyvcontent
