package com.nightfield.game;

import android.content.Context;
import android.content.pm.PackageInfo;
import android.content.pm.PackageManager;
import android.content.res.AssetManager;

import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;

/**
 * The game reads its assets as files, so the APK's copy ("nightfield/" in the APK's assets) is unpacked
 * to the app's own storage, once per installed version: a new version's assets replace the old ones,
 * and an unpacking cut short (the process killed) is done again at the next start, since the version
 * mark is written last.
 */
final class AssetUnpacker {
    private AssetUnpacker() {}

    static File unpack(Context context) throws IOException {
        File root = new File(context.getFilesDir(), "nightfield-assets");
        File mark = new File(root, ".version");
        String version = version(context);
        if (mark.isFile() && new String(Files.readAllBytes(mark.toPath()), StandardCharsets.UTF_8).equals(version))
            return root;
        delete(root);
        copy(context.getAssets(), "nightfield", root);
        try (OutputStream out = new FileOutputStream(mark)) {
            out.write(version.getBytes(StandardCharsets.UTF_8));
        }
        return root;
    }

    private static String version(Context context) {
        try {
            PackageInfo info = context.getPackageManager().getPackageInfo(context.getPackageName(), 0);
            return info.versionName + "/" + info.lastUpdateTime;
        } catch (PackageManager.NameNotFoundException e) {
            return "unknown";
        }
    }

    private static void copy(AssetManager assets, String path, File to) throws IOException {
        String[] children = assets.list(path);
        if (children != null && children.length > 0) {
            if (!to.isDirectory() && !to.mkdirs()) throw new IOException("cannot make " + to);
            for (String child : children) copy(assets, path + "/" + child, new File(to, child));
            return;
        }
        byte[] buffer = new byte[1 << 16];
        try (InputStream in = assets.open(path); OutputStream out = new FileOutputStream(to)) {
            for (int n; (n = in.read(buffer)) > 0;) out.write(buffer, 0, n);
        }
    }

    private static void delete(File f) {
        File[] children = f.listFiles();
        if (children != null)
            for (File c : children) delete(c);
        if (f.exists() && !f.delete()) f.deleteOnExit();
    }
}
