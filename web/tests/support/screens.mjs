import { touchViewport } from './harness.mjs';

// The screens a phone's, a tablet's and a zoomed phone's page is tried at, and a phone's
// with its keyboard up, for every test of the page on a touch screen: [name, width,
// height, zoom], the screen's size in CSS px at 100 % and the browser's zoom.
export const touchScreens = [
    ['280x653', 280, 653, 1],
    ['320x568', 320, 568, 1],
    ['360x640', 360, 640, 1],
    ['390x844', 390, 844, 1],
    ['430x932', 430, 932, 1],
    ['568x320', 568, 320, 1],
    ['844x390', 844, 390, 1],
    ['768x1024', 768, 1024, 1],
    ['1024x768', 1024, 768, 1],
    ['390x844-zoom200', 390, 844, 2],
    // What the page keeps of a phone's screen with the on-screen keyboard up, upright and on
    // its side.
    ['390x450-keyboard', 390, 450, 1],
    ['844x190-keyboard', 844, 190, 1],
];

// The viewport a touch screen gives its page: at a zoom of z the page lays itself out in a
// viewport z times smaller, drawn with z times the device pixels (Chromium's driver takes
// the pixel ratio; the others draw the smaller viewport at their own). With touch and a
// phone's handling of the viewport meta tag where the driver emulates them (Chromium's).
export function touchScreenViewport([, width, height, zoom]) {
    return {
        ...touchViewport(Math.round(width / zoom), Math.round(height / zoom)),
        deviceScaleFactor: zoom,
    };
}
