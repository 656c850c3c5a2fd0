package android.provider;

import android.content.ContentResolver;
import java.io.FileNotFoundException;

public final class MediaStore {
    public static final class Images {
        public static final class Media {
            public static String insertImage(ContentResolver resolver, String imagePath,
                                             String name, String description)
                throws FileNotFoundException {
                throw new RuntimeException("stub");
            }
        }
    }
}
