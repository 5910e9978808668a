package com.tovrek.tessary;

import android.os.Build;
import android.view.DisplayCutout;
import android.view.View;
import android.view.WindowInsets;

import org.libsdl.app.SDLActivity;

/**
 * The game's activity: SDL's activity runs the native game (the library "main", whose SDL_main
 * is android/app/jni/src/AndroidMain.cpp). SDL already turns onPause/onResume into the window
 * events the desktop build pauses on, and the back key into the game's "escape". What SDL 2 does
 * not report is the part of the screen a notch or rounded corners cover, so the activity passes
 * it down whenever the window insets change.
 */
public class TessaryActivity extends SDLActivity {

    @Override
    protected String[] getLibraries() {
        // Loaded in this order; "main" must come last, it needs the others.
        return new String[] {"SDL2", "SDL2_image", "SDL2_mixer", "SDL2_ttf", "main"};
    }

    @Override
    protected void onStart() {
        super.onStart();
        View content = getWindow().getDecorView();
        content.setOnApplyWindowInsetsListener((view, insets) -> {
            int left = 0, top = 0, right = 0, bottom = 0;
            if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.P) {
                DisplayCutout cutout = insets.getDisplayCutout();
                if (cutout != null) {
                    left = cutout.getSafeInsetLeft();
                    top = cutout.getSafeInsetTop();
                    right = cutout.getSafeInsetRight();
                    bottom = cutout.getSafeInsetBottom();
                }
            }
            nativeSetSafeInsets(left, top, right, bottom);
            return view.onApplyWindowInsets(insets);
        });
    }

    /** Pixels the screen's edges lose to cutouts; the native side turns them into the safe area. */
    private static native void nativeSetSafeInsets(int left, int top, int right, int bottom);
}
