// The panel library's own module. Its exported functions and windows build on the CCF model of
// pandel_model; the library links the model whole, so the tree, the actions and the palettes
// live here, once per process.
