// SDL's browser code calls these runtime helpers from inline JavaScript, where the linker does
// not see them: this empty function depends on them, and the link always includes it.
mergeInto(LibraryManager.library, {
  fangorama_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  fangorama_sdl_helpers: function () {},
});
