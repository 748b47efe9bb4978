// What a tap on the remote does: send (normal), capture a code (learning) or select and move the
// button (design). The panel sets the same mode on all its views.
#pragma once

enum RemoteMode {
    RemoteNormal = 0,
    RemoteLearning = 1,
    RemoteDesign = 2,
};
